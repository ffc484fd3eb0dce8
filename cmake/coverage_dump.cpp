// The exits of the coverage build: gcov's counters are written out before
// the process ends or is replaced, where the C library would not write them.
// Linked with --wrap, each stands for the function of its name.

extern "C" {

void __gcov_dump();
void __gcov_reset();
[[noreturn]] void __real__Exit(int code);
[[noreturn]] void __real__exit(int code);
int __real_execvp(const char* file, char* const argv[]);

[[noreturn]] void __wrap__Exit(int code)
{
    __gcov_dump();
    __real__Exit(code);
}

[[noreturn]] void __wrap__exit(int code)
{
    __gcov_dump();
    __real__exit(code);
}

// The child of a fork carries its parent's counts too: they are counted
// twice, which a map of what runs at all does not mind. The counters start
// again from zero, for the exit that follows an exec that failed.
int __wrap_execvp(const char* file, char* const argv[])
{
    __gcov_dump();
    __gcov_reset();
    return __real_execvp(file, argv);
}
}
