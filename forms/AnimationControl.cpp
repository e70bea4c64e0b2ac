/*
 * Plays a looping animation whose frames are SVG files. setCommonAvi takes a built-in clip's frame
 * list, sizes frames from the first SVG and resets to the loop's first frame. While active, a
 * QTimer calls advance, which steps between firstFrame and lastFrame; these are the start and stop
 * frames clamped to the frame count. Frames are numbered from 1, rendered lazily into pixmaps for
 * the current device pixel ratio, and painted at the top left or centred.
 */
#include "AnimationControl.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Forms {

namespace {

// aviFindFile has eight frames; aviNone gives an empty list, so the control has no frames.
QStringList clipSources(AnimationControl::CommonClip clip)
{
    switch (clip) {
    case AnimationControl::aviFindFile: {
        QStringList frames;
        for (int frame = 1; frame <= 8; ++frame)
            frames << QStringLiteral(":/clip/findfile-%1.svg").arg(frame);
        return frames;
    }
    case AnimationControl::aviNone:
        break;
    }
    return {};
}

} // namespace

AnimationControl::AnimationControl(QWidget *parent)
    : QWidget(parent)
{
    m_timer.setInterval(defaultFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &AnimationControl::advance);
    setAttribute(Qt::WA_NoSystemBackground);
}

void AnimationControl::setCommonAvi(CommonClip clip)
{
    m_clip = clip;
    m_sources = clipSources(clip);
    // One null pixmap per frame; framePixmap fills each one when it is first shown.
    m_pixmaps = QList<QPixmap>(m_sources.size());
    m_frameSize = m_sources.isEmpty() ? QSize() : QSvgRenderer(m_sources.first()).defaultSize();
    if (m_autoSize && m_frameSize.isValid())
        resize(m_frameSize);
    updateGeometry();
    // With no frames the current frame is 0, which paintEvent treats as nothing to draw.
    m_currentFrame = m_sources.isEmpty() ? 0 : firstFrame();
    updateTimer();
    update();
    // Emitted even when the frame number stays the same.
    Q_EMIT frameChanged(m_currentFrame);
}

void AnimationControl::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Stopping leaves the current frame where it was; only starting moves it.
    if (active && frameCount() > 0) {
        // Playing always begins at the loop's first frame.
        m_currentFrame = firstFrame();
        update();
        Q_EMIT frameChanged(m_currentFrame);
    }
    updateTimer();
    Q_EMIT activeChanged(active);
}

void AnimationControl::setStartFrame(int frame)
{
    // Values below 1 become 1. A stopped control with frames jumps to the new loop start, and seek
    // clamps it to the frame count.
    m_startFrame = qMax(1, frame);
    if (!m_active && frameCount() > 0)
        seek(firstFrame());
}

void AnimationControl::setStopFrame(int frame)
{
    // 0 means play to the last frame (see lastFrame); negative values become 0.
    m_stopFrame = qMax(0, frame);
}

void AnimationControl::setTransparent(bool transparent)
{
    m_transparent = transparent;
    setAttribute(Qt::WA_NoSystemBackground, transparent);
    update();
}

void AnimationControl::setCentered(bool centered)
{
    m_centered = centered;
    update();
}

void AnimationControl::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (autoSize && m_frameSize.isValid())
        resize(m_frameSize);
}

void AnimationControl::seek(int frame)
{
    if (frameCount() == 0)
        return;
    // Seeking stops playback first, so the chosen frame stays on screen.
    if (m_active) {
        m_active = false;
        updateTimer();
        Q_EMIT activeChanged(false);
    }
    // Example: with 8 frames, seek(0) shows frame 1 and seek(12) shows frame 8.
    m_currentFrame = qBound(1, frame, frameCount());
    update();
    Q_EMIT frameChanged(m_currentFrame);
}

QSize AnimationControl::sizeHint() const
{
    return m_frameSize.isValid() ? m_frameSize : QSize(16, 16);
}

int AnimationControl::firstFrame() const
{
    // A start frame past the last one begins the loop at the last frame: start 10 with 8 frames
    // gives 8.
    return qBound(1, m_startFrame, lastFrame());
}

int AnimationControl::lastFrame() const
{
    const int count = frameCount();
    // Example with 8 frames: stop 5 gives 5, while stop 0 or stop 12 gives 8.
    return m_stopFrame > 0 ? qMin(m_stopFrame, count) : count;
}

void AnimationControl::advance()
{
    const int last = lastFrame();
    // Wraps after the last frame, or when seek left the frame outside the loop. With start 2 and
    // stop 5: frame 5 goes to 2, frame 1 goes to 2, frame 7 goes to 2, frame 3 goes to 4.
    m_currentFrame = (m_currentFrame >= last || m_currentFrame < firstFrame()) ? firstFrame() : m_currentFrame + 1;
    // NOTE: a hidden control keeps counting frames; update() on it costs nothing.
    update();
    Q_EMIT frameChanged(m_currentFrame);
}

void AnimationControl::updateTimer()
{
    // The timer runs only while active and with frames, so an empty clip never ticks.
    if (m_active && frameCount() > 0)
        m_timer.start();
    else
        m_timer.stop();
}

const QPixmap &AnimationControl::framePixmap(int frame)
{
    // Frames are numbered from 1, so frame n uses slot n - 1; callers keep n between 1 and the
    // frame count.
    QPixmap &pixmap = m_pixmaps[frame - 1];
    const qreal ratio = devicePixelRatioF();
    // A pixmap drawn at another ratio is redrawn. Example: a 32 by 32 frame at ratio 2 is drawn
    // into 64 by 64 device pixels and still paints 32 by 32 logical pixels.
    if (pixmap.isNull() || !qFuzzyCompare(pixmap.devicePixelRatio(), ratio)) {
        // Frames are drawn once per device pixel ratio, as they are first shown.
        pixmap = QPixmap(m_frameSize * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QSvgRenderer(m_sources.at(frame - 1)).render(&painter, QRectF(QPointF(0, 0), QSizeF(m_frameSize)));
    }
    return pixmap;
}

void AnimationControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A transparent control leaves its background unpainted.
    if (!m_transparent)
        painter.fillRect(rect(), palette().window());
    // Frame 0 (no clip) draws nothing after the background.
    if (m_currentFrame < 1 || m_currentFrame > frameCount())
        return;
    // Integer halves: a 32-wide frame in a 100-wide control starts at x 34. A frame larger than
    // the control gets a negative origin and is cut on both sides.
    const QPoint origin = m_centered ? QPoint((width() - m_frameSize.width()) / 2, (height() - m_frameSize.height()) / 2) : QPoint(0, 0);
    painter.drawPixmap(origin, framePixmap(m_currentFrame));
}

} // namespace Forms
