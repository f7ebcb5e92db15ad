/* A launcher that hands a program an exact command line, as a shortcut, a game launcher or a
   script's CreateProcess does, quotes and all: no shell splits it or quotes it again.
     launch PROGRAM  ->  runs PROGRAM (a Windows path) with the command line in the environment's
   ORVANTA_LAUNCH_LINE, this launcher's standard streams handed on, waits, and exits with its
   status. Exit status 125 when the line is missing or the program cannot be started. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>

int wmain(int argc, wchar_t** argv) {
  static wchar_t line[32768];
  if (argc != 2 || GetEnvironmentVariableW(L"ORVANTA_LAUNCH_LINE", line, 32768) == 0) {
    fprintf(stderr, "usage: ORVANTA_LAUNCH_LINE=LINE launch PROGRAM\n");
    return 125;
  }
  STARTUPINFOW startup = {sizeof startup};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  if (!CreateProcessW(argv[1], line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
    fprintf(stderr, "launch: cannot start the program (error %lu)\n", GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 125;
  GetExitCodeProcess(process.hProcess, &status);
  return (int)status;
}
