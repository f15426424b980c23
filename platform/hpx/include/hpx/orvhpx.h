/* OrvHpx: the device interface library of a panel's keyboard controller (libOrvHpx.so).
 *
 * This build drives a simulated controller kept in a folder of files, so that the editor, the
 * on-panel loader, the platform probe and the file-manager download command can be built and
 * tested without a panel. Callers bind the routines by name at run time (hpx/binding.h), so a
 * missing library fails only the call that needs it.
 *
 * Every routine returns a 32-bit integer. After a failure the thread's last-error value
 * (GetLastError, platform/lasterror.h) says why: 1167 no device (no folder, no descriptor or no
 * device type in it), 13 a damaged descriptor, key matrix or key configuration file, 23 a key
 * configuration file whose checksum does not match, 2 a missing file, 87 a bad argument, 122 a
 * buffer too small for the text, 1223 the progress callback stopped the transfer, or the error a
 * descriptor injects. Wide texts are UTF-16 (char16_t), sizes of wide buffers in bytes; ANSI
 * paths are Windows-1252.
 *
 * The controller's folder:
 *   - loaded as <device>/Windows/ORVHPX.DLL of a simulated CE device (platform/remote):
 *     <device>/Controller/; wide paths that start with '\' then name files of that device
 *     (<device>/Files/ is its root folder "\");
 *   - otherwise $TAVORA_PANEL_DEVICE when set and not empty, else
 *     $XDG_DATA_HOME/Tavora/Devices/Panel/ (the controller of the panel the editor runs on).
 * The folder is read anew on every call; nothing in it is ever run or followed outside it.
 * Its files (HPX_FILE_... below):
 *   device.ini      the descriptor, an INI text (UTF-8; sections and keys without regard to
 *                   case; ';' or '#' start a comment line):
 *                     [Device]     Type=<n>          the device type; missing or empty: no device
 *                                  Firmware=<text>   version text (item 19)
 *                                  InfoText=<text>   text that names the device (item 14)
 *                     [Behaviour]  EnableKeysResult=<n>  HpxEnableKeys(1)'s answer (default 0:
 *                                                        started; 1 means "cannot start")
 *                                  Steps=<n>         progress calls per transfer (1-100, def. 10)
 *                                  StepDelayMs=<n>   pause before each (0-1000, default 0)
 *                                  KeysStay=1        the key matrix is not released by a read
 *                     [Failures]   <Routine>=<error> that routine fails at once with that error
 *                                  TransferFailAt=<percent>  transfers fail on reaching it ...
 *                                  TransferError=<error>     ... with this error (default 31)
 *   keymatrix.bin   16 bytes, bit b of byte k set: key k * 8 + b is down; missing: no key down.
 *                   Removed by HpxGetKeyMatrix (one press is read once) unless KeysStay=1.
 *   controller.lyt  the key configuration loaded into the controller; replaced atomically, and
 *                   only by a completed download of a file that OrvLyt opens without complaint.
 *   calls.log       one line per call: "<routine> <arguments> -> <result>[ error <n>]".
 * Other programs of the suite may keep their own files in the folder (for example a record of
 * restart requests); this library touches only the files named here and its own temporary
 * "incoming-<pid>.lyt".
 */
#ifndef HPX_ORVHPX_H
#define HPX_ORVHPX_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#define HPX_API __attribute__((visibility("default")))

/* The library's file names: the panel PC's, and the CE device's (platform/remote). */
#define HPX_LIBRARY_FILE "libOrvHpx.so"
#define HPX_CE_LIBRARY_FILE "ORVHPX.DLL"

/* Files of the controller's folder (see above). */
#define HPX_FILE_DESCRIPTOR "device.ini"
#define HPX_FILE_KEY_MATRIX "keymatrix.bin"
#define HPX_FILE_CONTROLLER "controller.lyt"
#define HPX_FILE_CALL_LOG "calls.log"

/* Environment variable naming the panel's controller folder. */
#define HPX_PANEL_DEVICE_VARIABLE "TAVORA_PANEL_DEVICE"

/* Items of the text routines. */
#define HPX_ITEM_VERSION_TEXT 19
#define HPX_ITEM_INFO_TEXT 14

/* Size of the key matrix in bytes. */
#define HPX_KEY_MATRIX_SIZE 16

/* Last-error values of this library beyond platform/lasterror.h. */
#define HPX_ERROR_GEN_FAILURE 31
#define HPX_ERROR_DEVICE_NOT_CONNECTED 1167

/* Ordinals of the routines the on-panel loader binds by number (hpx/binding.h maps them). */
enum HpxOrdinal {
    HPX_ORDINAL_HpxReadDeviceType = 1,
    HPX_ORDINAL_HpxRestartSystem = 3,
    HPX_ORDINAL_HpxDownloadToDevice = 19,
    HPX_ORDINAL_HpxUploadFromDevice = 20,
    HPX_ORDINAL_HpxReadVersionText = 85,
    HPX_ORDINAL_HpxReadInfoText = 87
};

#ifdef __cplusplus
extern "C" {
#endif

/* Progress of a transfer: percent done (rising to 100) and the caller's context value. Called on
 * the calling thread during the call. Nonzero goes on, 0 stops the transfer (1223). */
typedef int32_t (*HpxProgressCallback)(int32_t percent, intptr_t context);

/* 1 with the device type written when a device is present; else 0 (1167, 13, 87). */
HPX_API int32_t HpxGetDeviceType(int32_t* deviceType);

/* Online mode starts (1) or ends (0). Starting answers the descriptor's EnableKeysResult (0 by
 * default); 1 means online mode cannot start, and every failure answers 1. Ending answers 0. */
HPX_API int32_t HpxEnableKeys(int32_t enable);

/* Selects the controller panel number for the key matrix; 1, else 0. */
HPX_API int32_t HpxSetPanelNumber(int32_t panelNumber);

/* Copies the 16-byte key matrix into `matrix` (`size` must be 16, else 87); 1, else 0. */
HPX_API int32_t HpxGetKeyMatrix(uint8_t* matrix, int32_t size);

/* Loads a key configuration file into the controller: the file is read once, checked with
 * OrvLyt (13, 23), the callback is called Steps times and the controller's file replaced. 1 when
 * loaded, else 0 and the controller keeps its configuration. A null callback gets no calls. */
HPX_API int32_t HpxDownloadKeyCfgFile(const char* path, HpxProgressCallback callback,
                                      intptr_t context);

/* The same with a flags word (callers pass 0); nonzero when loaded. */
HPX_API int32_t HpxDownloadFileA(const char* path, uint32_t flags, HpxProgressCallback callback,
                                 intptr_t context);

/* As HpxGetDeviceType; nonzero when the type was written. */
HPX_API int32_t HpxReadDeviceType(int32_t* deviceType);

/* The firmware's version text (item 19) or the device's info text (item 14), NUL-terminated in
 * `buffer` of `size` bytes: nonzero, else 0 (87 wrong item, null buffer or size below 2; 122 the
 * text and its NUL do not fit; the buffer is then unchanged). */
HPX_API int32_t HpxReadVersionText(int32_t item, char16_t* buffer, int32_t size);
HPX_API int32_t HpxReadInfoText(int32_t item, char16_t* buffer, int32_t size);

/* As HpxDownloadKeyCfgFile with a wide path; nonzero when loaded. */
HPX_API int32_t HpxDownloadToDevice(const char16_t* path, HpxProgressCallback callback,
                                    intptr_t context);

/* Writes the controller's key configuration into the file `path` (atomically) after the
 * progress calls; nonzero, else 0 (1168 nothing loaded, 13 or 23 a damaged controller file,
 * 1223, or the file system's error; the target is then unchanged). */
HPX_API int32_t HpxUploadFromDevice(const char16_t* path, HpxProgressCallback callback,
                                    intptr_t context);

/* Asks the panel to restart. The simulated panel logs the request and refuses it: the call
 * returns 0 with 50, as a restart that failed returns. */
HPX_API int32_t HpxRestartSystem(void);

#ifdef __cplusplus
}
#endif

#endif /* HPX_ORVHPX_H */
