#pragma once

#include <sys/wait.h>
#include <unistd.h>

// The id of a process that has ended and been reaped, as a lock or a recovery file left by a
// killed program names it.
inline long EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}
