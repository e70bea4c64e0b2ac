/*
 * Sets a call's remote mount, either looked up from a path in the mount table or given directly.
 */
#include "BoundedCall.h"

#include "MountInfo.h"

namespace Base {

BoundedCall::BoundedCall(const QByteArray &path)
    : m_remoteMount(MountInfo::remoteMountOf(path))
{ }

BoundedCall BoundedCall::onMount(QByteArray remoteMount)
{
    BoundedCall call;
    call.m_remoteMount = std::move(remoteMount);
    return call;
}

} // namespace Base
