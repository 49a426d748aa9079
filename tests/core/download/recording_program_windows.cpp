// A stand-in for another program in the tests on Windows (IDM): records the arguments it was
// started with, as Windows splits its command line, in UTF-8 and NUL-separated, into the file
// "arguments" beside itself. It writes under another name first, so a reader never sees half a
// record. Uses only the system's own libraries.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

namespace {

bool write_utf8(HANDLE file, const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    return false;
  }
  char* bytes = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(size)));
  if (bytes == nullptr) {
    return false;
  }
  // The converted text ends in its NUL, which separates the arguments in the record.
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, size, nullptr, nullptr);
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
  HeapFree(GetProcessHeap(), 0, bytes);
  return ok && written == static_cast<DWORD>(size);
}

}  // namespace

int main() {
  wchar_t record[MAX_PATH + 32];
  const DWORD length = GetModuleFileNameW(nullptr, record, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return 2;
  }
  DWORD folder_end = length;
  while (folder_end > 0 && record[folder_end - 1] != L'\\') {
    --folder_end;
  }
  wchar_t partial[MAX_PATH + 32];
  lstrcpyW(record + folder_end, L"arguments");
  lstrcpyW(partial, record);
  lstrcatW(partial, L".partial");

  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) {
    return 3;
  }
  HANDLE file = CreateFileW(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return 4;
  }
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    ok = write_utf8(file, arguments[i]);
  }
  CloseHandle(file);
  LocalFree(arguments);
  if (!ok || !MoveFileExW(partial, record, MOVEFILE_REPLACE_EXISTING)) {
    return 5;
  }
  return 0;
}
