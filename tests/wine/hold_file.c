/* Holds a file open the way another program can lock one: no sharing at all, so no other process
   may open it until this one ends.
     hold_file FILE  ->  "held" on standard output once the file is held, then waits (at most 10
   minutes) until it is ended. Exit status 1 when the file cannot be opened. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: hold_file FILE\n");
    return 2;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_file: cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  printf("held\n");
  fflush(stdout);
  Sleep(600000);
  CloseHandle(file);
  return 0;
}
