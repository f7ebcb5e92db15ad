/* A stand-in for XInput (xinput1_4.dll) that answers from a file and logs every read, so the Wine
   checks can press a controller's buttons: slot 0 holds a pad whose wButtons are the number in the
   file named by ORVANTA_PAD_FILE (0 when it cannot be read); slots 1 to 3 are empty. Each call of
   XInputGetState appends "slot N" to the file named by ORVANTA_PAD_LOG, if set. Installed in the
   prefix's system folder, where the game looks for XInput, for one check alone. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <xinput.h>

static void Log(DWORD slot) {
  char name[MAX_PATH];
  if (GetEnvironmentVariableA("ORVANTA_PAD_LOG", name, MAX_PATH) == 0) return;
  FILE* log = fopen(name, "a");
  if (log == NULL) return;
  fprintf(log, "slot %lu\n", slot);
  fclose(log);
}

static WORD Buttons(void) {
  char name[MAX_PATH], text[32] = {0};
  if (GetEnvironmentVariableA("ORVANTA_PAD_FILE", name, MAX_PATH) == 0) return 0;
  FILE* file = fopen(name, "r");
  if (file == NULL) return 0;
  if (fgets(text, sizeof text, file) == NULL) text[0] = 0;
  fclose(file);
  return (WORD)strtoul(text, NULL, 0);
}

__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state) {
  static DWORD packet = 0;
  Log(slot);
  if (slot != 0) return ERROR_DEVICE_NOT_CONNECTED;
  ZeroMemory(state, sizeof *state);
  state->dwPacketNumber = ++packet;
  state->Gamepad.wButtons = Buttons();
  return ERROR_SUCCESS;
}
