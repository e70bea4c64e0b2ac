// A FUSE file system that stops answering, for tests of what the program does with a mount that
// hangs. Usage: ombrel_stalledfs MODE MOUNTPOINT, MODE being
//   listing  the root answers stat, but listing it blocks until the file system is stopped
//   all      every request blocks, stat of the root included
// It runs in the foreground and ends, unmounting, on SIGTERM or when its parent dies.

#define FUSE_USE_VERSION 31

#include <fuse.h>
#include <fuse_lowlevel.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool stallEverything = false;

// Blocks the request until the file system is told to stop, then fails it.
int stall()
{
    fuse_session *session = fuse_get_session(fuse_get_context()->fuse);
    while (!fuse_session_exited(session))
        ::usleep(20 * 1000);
    return -EIO;
}

int getAttributes(const char *path, struct stat *st, fuse_file_info *)
{
    if (stallEverything)
        return stall();
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
    return 0;
}

int readDirectory(const char *, void *, fuse_fill_dir_t, off_t, fuse_file_info *, fuse_readdir_flags)
{
    return stall();
}

int openDirectory(const char *, fuse_file_info *)
{
    return stallEverything ? stall() : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "listing") != 0 && std::strcmp(argv[1], "all") != 0)) {
        std::fprintf(stderr, "usage: %s listing|all MOUNTPOINT\n", argv[0]);
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    stallEverything = std::strcmp(argv[1], "all") == 0;

    fuse_operations operations {};
    operations.getattr = getAttributes;
    operations.opendir = openDirectory;
    operations.readdir = readDirectory;
    // Foreground, and kernel-side attribute caching off so that every stat reaches us.
    std::string name = "ombrel_stalledfs";
    char foreground[] = "-f";
    char options[] = "-oattr_timeout=0,entry_timeout=0,negative_timeout=0";
    char *fuseArgv[] = { name.data(), foreground, options, argv[2], nullptr };
    return fuse_main(4, fuseArgv, &operations, nullptr);
}
