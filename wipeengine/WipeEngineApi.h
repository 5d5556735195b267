/* The wipe engine's C interface: the entry points zelvar.dll exports and Zelvar binds by name.
 *
 * Calling convention: every entry point is __cdecl on both Windows targets and is exported under
 * its plain name (no decoration, also in the 32-bit build). Every entry point returns a 32-bit
 * integer, 0 for success (ZV_ERR_* otherwise); getters return 0 and fill their out arguments. No
 * entry point lets an exception out. A getter given an unknown context still clears a byte,
 * 32-bit or 64-bit out value, so a caller polling istaktiv_ stops.
 *
 * Contexts are small integer handles (0 = none) created by build_Ex. Any number may exist and
 * several may work at the same time, each on its own worker thread. Every getter is safe at any
 * time from any thread: before beginne_, while the job runs and after it; each call reads one
 * consistent copy of the progress (two calls may see two moments; a new item starts at pass 1 and
 * 0 percent together). All text is ANSI (Windows-1252). Text getters copy at most *capacity - 1
 * bytes and always terminate the buffer; they never change *capacity.
 *
 * A job: build_Ex, setdataaction_, ClearDelItemList_, AddDelItem_ per item, beginne_, poll until
 * istaktiv_ gives 0. The job works on a copy of the item list taken by beginne_. Items that it did
 * not destroy (failed, locked, or in work or still pending when ende_ came) are listed by
 * nichterfolgreich_String, as they were added, until the next beginne_.
 *
 * Files: every pass is flushed to the device; then the file is truncated to zero, renamed (name
 * flag) and deleted. A link (symbolic link, junction) is removed as a link and its target never
 * opened for writing; where the system offers no safe way to remove the link itself, it stays and
 * is listed. Free space: temp files in the hidden folder "ZelvarFreiraum.tmp" at the drive root,
 * removed after every pass, on ende_, on error, and (left by a killed run) before the next
 * free-space job on that drive.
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

/* Results other than 0. */
#define ZV_ERR_CONTEXT 1    /* no such context */
#define ZV_ERR_ARGUMENT 2   /* a null pointer, an empty path, a capacity below 1, an unknown method, pass count or action */
#define ZV_ERR_BUSY 3       /* the context is working */
#define ZV_ERR_NOTHING 4    /* beginne_ without items */
#define ZV_ERR_NOT_DONE 5   /* the file or folder was not destroyed or removed; an index past the list */
#define ZV_ERR_INTERNAL 6   /* no system random source, no thread, out of memory */

/* Data actions of setdataaction_. */
#define ZV_ACTION_FREE_SPACE 0
#define ZV_ACTION_FILES 1

/* Library set-up and shut-down; Init_ may be called more than once. */
typedef int32_t(ZV_ENGINE_CALL* ZvInitFn)(void);
typedef int32_t(ZV_ENGINE_CALL* ZvCloseFn)(void);

/* A new context with method code (1 to 4), pass count (used by method 4 only, 1 to 999; the
 * named schemes always run their own count) and option flags. *outContext is 0 on failure. */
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
/* Stops the work within one buffer write and returns once the worker is idle (at most 10 s); the
 * item in work is left as it is and counted as not destroyed, and so are the items not reached. */
typedef int32_t(ZV_ENGINE_CALL* ZvStopFn)(ZvContext context);
typedef int32_t(ZV_ENGINE_CALL* ZvByteOutFn)(ZvContext context, uint8_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvU32OutFn)(ZvContext context, uint32_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvU64OutFn)(ZvContext context, uint64_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvTextOutFn)(ZvContext context, char* buffer, int32_t* capacity);

/* Shreds one file synchronously on the caller's thread with the context's method and options,
 * whatever its data action; 0 when the file is destroyed. Independent of the context's job. */
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFileFn)(ZvContext context, const char* path, int32_t pathLenPlus1);
/* Removes an empty folder; scrubs its name first when the given context (0 = the context started
 * last) has ZV_OPT_SCRUB_NAMES. A folder that is not empty is left as it is (ZV_ERR_NOT_DONE); a
 * link to a folder is removed as a link. Drive roots are refused. */
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFolderFn)(const char* path, int32_t pathLenPlus1, ZvContext context);

/* The items of the last job that were not destroyed, by index from 0; ZV_ERR_NOT_DONE past the end. */
typedef int32_t(ZV_ENGINE_CALL* ZvFailedStringFn)(ZvContext context, uint32_t index, char* buffer,
                                                   int32_t* capacity);

/* The exported entry points, by name:
 *   Init_                          ZvInitFn             nothing to set up; always 0
 *   Close_                         ZvCloseFn            stops every context's job and waits for it
 *   build_Ex                       ZvBuildExFn
 *   destroybuild_                  ZvDestroyBuildFn     stops the context's job and releases the context
 *   setdataaction_                 ZvSetDataActionFn
 *   optionen_                      ZvOptionsFn          replaces the option flags of an idle context
 *   zeigeflags_                    ZvShowFlagsFn        the context's option flags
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
 *   holestatbereich_               ZvU64OutFn           bytes the job covers, one pass (free space: at its start)
 *   holestattips_                  ZvU64OutFn           cluster-tip bytes overwritten, one pass
 *   holestatwiped_                 ZvU64OutFn           bytes written so far, all passes
 *   loeschedatei_                  ZvDeleteFileFn
 *   loescheordner_                 ZvDeleteFolderFn
 *   nichterfolgreich_              ZvByteOutFn          nonzero when an item was not destroyed
 *   nichterfolgreich_Count         ZvU32OutFn
 *   nichterfolgreich_String        ZvFailedStringFn
 */

#ifdef ZV_ENGINE_PROTOTYPES
/* The definitions inside the engine; the binding uses the pointer types above. */
int32_t ZV_ENGINE_CALL Init_(void);
int32_t ZV_ENGINE_CALL Close_(void);
int32_t ZV_ENGINE_CALL build_Ex(ZvContext* outContext, int32_t methodCode, int32_t passCount, int32_t optionFlags);
int32_t ZV_ENGINE_CALL destroybuild_(ZvContext context);
int32_t ZV_ENGINE_CALL setdataaction_(ZvContext context, int32_t action);
int32_t ZV_ENGINE_CALL optionen_(ZvContext context, int32_t optionFlags);
int32_t ZV_ENGINE_CALL zeigeflags_(ZvContext context, int32_t* outOptionFlags);
int32_t ZV_ENGINE_CALL ClearDelItemList_(ZvContext context);
int32_t ZV_ENGINE_CALL AddDelItem_(ZvContext context, const char* path, int32_t pathLenPlus1);
int32_t ZV_ENGINE_CALL beginne_(ZvContext context);
int32_t ZV_ENGINE_CALL ende_(ZvContext context);
int32_t ZV_ENGINE_CALL istaktiv_(ZvContext context, uint8_t* outValue);
int32_t ZV_ENGINE_CALL beendet_(ZvContext context, uint8_t* outValue);
int32_t ZV_ENGINE_CALL endeerreicht_(ZvContext context, uint8_t* outValue);
int32_t ZV_ENGINE_CALL holeloeschnachricht_(ZvContext context, char* buffer, int32_t* capacity);
int32_t ZV_ENGINE_CALL holeaktuellendatennachricht_(ZvContext context, char* buffer, int32_t* capacity);
int32_t ZV_ENGINE_CALL holeprozentuebrig_(ZvContext context, uint8_t* outValue);
int32_t ZV_ENGINE_CALL holetotalprozent_(ZvContext context, uint8_t* outValue);
int32_t ZV_ENGINE_CALL holeaufendenpass_(ZvContext context, uint32_t* outValue);
int32_t ZV_ENGINE_CALL holedelpasses_(ZvContext context, uint32_t* outValue);
int32_t ZV_ENGINE_CALL holezeituebrig_(ZvContext context, uint32_t* outValue);
int32_t ZV_ENGINE_CALL holestatbereich_(ZvContext context, uint64_t* outValue);
int32_t ZV_ENGINE_CALL holestattips_(ZvContext context, uint64_t* outValue);
int32_t ZV_ENGINE_CALL holestatwiped_(ZvContext context, uint64_t* outValue);
int32_t ZV_ENGINE_CALL loeschedatei_(ZvContext context, const char* path, int32_t pathLenPlus1);
int32_t ZV_ENGINE_CALL loescheordner_(const char* path, int32_t pathLenPlus1, ZvContext context);
int32_t ZV_ENGINE_CALL nichterfolgreich_(ZvContext context, uint8_t* outValue);
int32_t ZV_ENGINE_CALL nichterfolgreich_Count(ZvContext context, uint32_t* outValue);
int32_t ZV_ENGINE_CALL nichterfolgreich_String(ZvContext context, uint32_t index, char* buffer, int32_t* capacity);
#endif

#ifdef __cplusplus
}
#endif

#endif
