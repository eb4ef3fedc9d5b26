// Prints a program's version information as Explorer's Properties read it:
//   version-resource.exe FILE
// "language=XXXX" for each language of its version resource, "translation=XXXXYYYY" for the
// block its translation names, then NAME=VALUE (UTF-8) for that block's fields.
#include <windows.h>
#include <stdio.h>

// EnumResourceLanguagesW calls this once per language it finds; returning TRUE keeps the
// enumeration going, where FALSE would end it after the first.
static BOOL CALLBACK printLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language,
                                   LONG_PTR unused)
{
    (void)module; (void)type; (void)name; (void)unused;
    printf("language=%04X\n", language);
    return TRUE;
}

static void printUtf8(const wchar_t *text)
{
    // The length -1 makes the conversion include the terminating null, so text and null must fit
    // in these 4096 bytes. A longer result makes the call return 0, and nothing is printed for it.
    char utf8[4096];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) > 0)
        fputs(utf8, stdout);
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: version-resource FILE\n");
        return 2;
    }
    // Mapped as data, the file runs none of its own code and may be built for another processor.
    HMODULE module = LoadLibraryExW(argv[1], NULL,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        fprintf(stderr, "version-resource: cannot open %ls\n", argv[1]);
        return 1;
    }
    EnumResourceLanguagesW(module, (LPCWSTR)RT_VERSION, MAKEINTRESOURCEW(1), printLanguage, 0);
    FreeLibrary(module);

    DWORD size = GetFileVersionInfoSizeW(argv[1], NULL);
    // Static, so that these 64 KB stay off the stack.
    static BYTE info[65536];
    if (size == 0 || size > sizeof info || !GetFileVersionInfoW(argv[1], 0, size, info)) {
        fprintf(stderr, "version-resource: no version information in %ls\n", argv[1]);
        return 1;
    }
    WORD *translation;
    UINT length;
    // The pointer leads into info, so there is nothing to free. A translation is two WORDs,
    // language then code page, hence the 4 bytes.
    if (!VerQueryValueW(info, L"\\VarFileInfo\\Translation", (void **)&translation, &length)
        || length < 4) {
        fprintf(stderr, "version-resource: no translation in %ls\n", argv[1]);
        return 1;
    }
    printf("translation=%04X%04X\n", translation[0], translation[1]);
    static const wchar_t *const fields[] = {
        L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
        L"OriginalFilename", L"ProductName", L"ProductVersion"};
    for (size_t i = 0; i < sizeof fields / sizeof *fields; ++i) {
        wchar_t path[128];
        wchar_t *value;
        // Language 0x0409 with code page 0x04B0 gives \StringFileInfo\040904b0\CompanyName for the
        // first field.
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1],
                 fields[i]);
        // A field the block lacks is skipped, so its line is missing from the output.
        if (VerQueryValueW(info, path, (void **)&value, &length) && length > 0) {
            printUtf8(fields[i]);
            putchar('=');
            printUtf8(value);
            putchar('\n');
        }
    }
    return 0;
}
