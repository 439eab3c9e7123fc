/* The calling interface of an image import plug-in: a shared object named *.spi that exports
 * these three functions with C linkage. Plain C so that a plug-in can be written without the
 * program's headers.
 *
 * GetPluginInfo(number, buffer, length)
 *   Writes a zero-terminated text of at most `length` bytes: number 0 the interface version
 *   ("00IN" for an import plug-in), 2 the file-name filter ("*.pic;*.mag"), 3 the description of
 *   that file type. The result is not used.
 *
 * IsSupported(path, handle)
 *   `path` is the file's path (UTF-8); `handle` is a file descriptor open for reading on that file
 *   (read it with pread: the position is not promised). Nonzero = the plug-in can read the file.
 *
 * GetPicture(path, offset, flag, info, bits, progress, user)
 *   The program passes the path, offset 0, flag 0 (the first argument is a file name), no progress
 *   callback and user data 0. On success (result 0) *info points to a BITMAPINFO (a 40-byte
 *   little-endian BITMAPINFOHEADER, the three bit-field masks when the compression says so, then
 *   the colour table) and *bits to the DIB's pixel rows (each row padded to 4 bytes; bottom-up
 *   for a positive height, top-down for a negative one). Both blocks are allocated with malloc;
 *   the program owns them afterwards and frees them with free.
 */
#ifndef KAVRIN_APP_PLUGIN_ABI_H
#define KAVRIN_APP_PLUGIN_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*SusieProgressCallback)(int32_t num, int32_t denom, intptr_t user);

typedef int32_t (*SusieGetPluginInfoFunc)(int32_t number, char* buffer, int32_t length);
typedef int32_t (*SusieIsSupportedFunc)(const char* path, uintptr_t handle);
typedef int32_t (*SusieGetPictureFunc)(const char* path, intptr_t offset, uint32_t flag, void** info, void** bits,
                                       SusieProgressCallback progress, intptr_t user);

#ifdef __cplusplus
}
#endif

#endif /* KAVRIN_APP_PLUGIN_ABI_H */
