/* The wipe engine's C interface: the entry points zelvar.dll exports and Zelvar binds by name.
 *
 * Calling convention: every entry point is __cdecl on both Windows targets and is exported under
 * its plain name (no decoration, also in the 32-bit build). Every entry point returns a 32-bit
 * integer, 0 for success; getters return 0 and fill their out arguments.
 *
 * Contexts are small integer handles (0 = none) created by build_Ex. Any number may exist and
 * several may work at the same time, each on its own worker thread. All text is ANSI
 * (Windows-1252). Text getters copy at most *capacity - 1 bytes and always terminate the buffer.
 */
#ifndef ZELVAR_WIPE_ENGINE_API_H
#define ZELVAR_WIPE_ENGINE_API_H

#include <stdint.h>

#ifdef _WIN32
#define ZV_ENGINE_CALL __cdecl
#else
#define ZV_ENGINE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t ZvContext;

/* Method codes. */
#define ZV_METHOD_GUTMANN 1   /* 35 passes */
#define ZV_METHOD_DOD_ECE 2   /* 7 passes */
#define ZV_METHOD_DOD_E 3     /* 3 passes */
#define ZV_METHOD_RANDOM 4    /* the given number of random passes, 1 to 999 */

/* Option flags of build_Ex. */
#define ZV_OPT_CLUSTER_TIPS 0x01       /* files: also the slack after the end of the file */
#define ZV_OPT_SCRUB_NAMES 0x02        /* files: rename to random names before the delete */
#define ZV_OPT_STREAMS 0x04            /* files: alternate data streams too */
#define ZV_OPT_FREE_RECORDS 0x20       /* free space: small files into free file records */
#define ZV_OPT_FREE_TIPS 0x40          /* free space: cluster tips of the drive's files */
#define ZV_OPT_FREE_DIR_ENTRIES 0x80   /* free space: free directory entries */

/* Data actions of setdataaction_. */
#define ZV_ACTION_FREE_SPACE 0
#define ZV_ACTION_FILES 1

/* Library set-up and shut-down; Init_ may be called more than once. */
typedef int32_t(ZV_ENGINE_CALL* ZvInitFn)(void);
typedef int32_t(ZV_ENGINE_CALL* ZvCloseFn)(void);

/* A new context with method code, pass count and option flags. */
typedef int32_t(ZV_ENGINE_CALL* ZvBuildExFn)(ZvContext* outContext, int32_t methodCode, int32_t passCount,
                                              int32_t optionFlags);
typedef int32_t(ZV_ENGINE_CALL* ZvDestroyBuildFn)(ZvContext context);
typedef int32_t(ZV_ENGINE_CALL* ZvSetDataActionFn)(ZvContext context, int32_t action);
typedef int32_t(ZV_ENGINE_CALL* ZvOptionsFn)(ZvContext context, int32_t optionFlags);
typedef int32_t(ZV_ENGINE_CALL* ZvShowFlagsFn)(ZvContext context, int32_t* outOptionFlags);
typedef int32_t(ZV_ENGINE_CALL* ZvClearItemsFn)(ZvContext context);
/* pathLenPlus1 = strlen(path) + 1. */
typedef int32_t(ZV_ENGINE_CALL* ZvAddItemFn)(ZvContext context, const char* path, int32_t pathLenPlus1);

/* Starts the work on the context's worker thread and returns at once: 0 = started, nonzero when
 * there is nothing to do or the context is already working. */
typedef int32_t(ZV_ENGINE_CALL* ZvStartFn)(ZvContext context);
/* Stops the work promptly; the item in work is left as it is and counted as not destroyed. */
typedef int32_t(ZV_ENGINE_CALL* ZvStopFn)(ZvContext context);
typedef int32_t(ZV_ENGINE_CALL* ZvByteOutFn)(ZvContext context, uint8_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvU32OutFn)(ZvContext context, uint32_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvU64OutFn)(ZvContext context, uint64_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvTextOutFn)(ZvContext context, char* buffer, int32_t* capacity);

/* Shreds one file synchronously with the context's method. */
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFileFn)(ZvContext context, const char* path, int32_t pathLenPlus1);
/* Removes an empty folder; scrubs its name first when the given context (0 = the context started
 * last) has ZV_OPT_SCRUB_NAMES. */
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFolderFn)(const char* path, int32_t pathLenPlus1, ZvContext context);

/* The items of the last job that were not destroyed. */
typedef int32_t(ZV_ENGINE_CALL* ZvFailedStringFn)(ZvContext context, uint32_t index, char* buffer,
                                                   int32_t* capacity);

/* The exported entry points, by name:
 *   Init_                          ZvInitFn
 *   Close_                         ZvCloseFn
 *   build_Ex                       ZvBuildExFn
 *   destroybuild_                  ZvDestroyBuildFn
 *   setdataaction_                 ZvSetDataActionFn
 *   optionen_                      ZvOptionsFn          replaces the option flags of an idle context
 *   zeigeflags_                    ZvShowFlagsFn
 *   ClearDelItemList_              ZvClearItemsFn
 *   AddDelItem_                    ZvAddItemFn
 *   beginne_                       ZvStartFn
 *   ende_                          ZvStopFn
 *   istaktiv_                      ZvByteOutFn          nonzero while working
 *   beendet_                       ZvByteOutFn          nonzero once the last job ran to its end
 *   endeerreicht_                  ZvByteOutFn          nonzero once the last job ended, finished or stopped
 *   holeloeschnachricht_           ZvTextOutFn          status text (German)
 *   holeaktuellendatennachricht_   ZvTextOutFn          the item in work, full path as added
 *   holeprozentuebrig_             ZvByteOutFn          that item's percent, 0 to 100
 *   holetotalprozent_              ZvByteOutFn          the whole job's percent, 0 to 100
 *   holeaufendenpass_              ZvU32OutFn           current pass, from 1
 *   holedelpasses_                 ZvU32OutFn           passes in all
 *   holezeituebrig_                ZvU32OutFn           seconds left, 0 when unknown
 *   holestatbereich_               ZvU64OutFn           bytes the job covers, one pass
 *   holestattips_                  ZvU64OutFn           cluster-tip bytes overwritten, one pass
 *   holestatwiped_                 ZvU64OutFn           bytes written so far, all passes
 *   loeschedatei_                  ZvDeleteFileFn
 *   loescheordner_                 ZvDeleteFolderFn
 *   nichterfolgreich_              ZvByteOutFn          nonzero when an item was not destroyed
 *   nichterfolgreich_Count         ZvU32OutFn
 *   nichterfolgreich_String        ZvFailedStringFn
 */

#ifdef __cplusplus
}
#endif

#endif
