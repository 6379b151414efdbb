#pragma once
// Makes one system call fail in the calling process from now on, with a
// chosen error, when one of its arguments matches: a seccomp filter, so
// that a test can see what a program does when the system refuses a step
// that cannot be made to fail otherwise (an input/output error halfway
// through a write, a file system without unnamed files). For a forked child
// only: the filter cannot be taken back.

#include <cstddef>
#include <cstdint>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace lobex::test {

// Whether this machine can run such filters (x86-64 only here).
constexpr bool failingCallsAvailable =
#if defined(__x86_64__)
    true;
#else
    false;
#endif

// Call number `call` fails with `error` whenever (argument `index` & mask)
// == value; the lower 32 bits of the argument are compared. False when the
// filter could not be installed.
inline bool failCall(int call, unsigned index, std::uint32_t mask, std::uint32_t value, int error)
{
#if defined(__x86_64__)
    const auto argument = static_cast<std::uint32_t>(offsetof(seccomp_data, args) + index * sizeof(std::uint64_t));
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, mask),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)call, (void)index, (void)mask, (void)value, (void)error;
    return false;
#endif
}

} // namespace lobex::test
