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
 * 0 percent together). Text of the narrow entry points is ANSI (the process's code page,
 * Windows-1252); the entry points ending in W take and give UTF-16 (uint16_t code units, so that a
 * build whose wchar_t is 32 bits shares this header).
 *
 * Text getters (holeloeschnachricht_, holeaktuellendatennachricht_ and its W twin,
 * nichterfolgreich_String and its W twin) copy at most *capacity - 1 units and always terminate the
 * buffer. A text that does not fit is cut there and the getter returns ZV_ERR_SMALL_BUFFER; *capacity
 * is left as given even then, so a caller that reuses its capacity variable for the next call stays
 * inside its buffer. Given a null buffer (and a capacity pointer), a getter copies nothing and sets
 * *capacity to the capacity the text needs, its terminator included; it returns 0. The text may
 * change between that call and the next (the item in work moves on): a caller that must have it
 * whole asks again on ZV_ERR_SMALL_BUFFER.
 *
 * Wide items: AddDelItemW_, loeschedateiW_ and loescheordnerW_ take any name Windows can hold
 * (outside the ANSI code page, past MAX_PATH, with trailing dots) and the engine uses it exactly:
 * a fully qualified path is normalised ("." and ".." resolved, '/' as '\') and used behind the
 * "\\?\" or "\\?\UNC\" prefix; a path already so prefixed is used as given. The length
 * arguments count UTF-16 code units + 1; the NUL wins when the length claims more. Items added
 * either way share one list. nichterfolgreich_StringW gives an item back exactly as added;
 * nichterfolgreich_String gives it in the ANSI code page, a character without a spelling there as
 * '?' (never a best-fit look-alike, which could name another file).
 *
 * A job: build_Ex, setdataaction_, ClearDelItemList_, AddDelItem_ per item, beginne_, poll until
 * istaktiv_ gives 0 (or, with meldeende_, wait for the posted end between looks at the progress). The job works on a
 * copy of the item list taken by beginne_. Items that it did not destroy (failed, locked, or in work or still pending
 * when ende_ came) are listed by nichterfolgreich_String, as they were added, until the next beginne_;
 * nichterfolgreich_Grund tells why each survived.
 *
 * Files: every pass is flushed to the device; then the file is truncated to zero, renamed (name
 * flag) and deleted. A link (symbolic link, junction) is removed as a link and its target never
 * opened for writing; where the system offers no safe way to remove the link itself, it stays and
 * is listed. Free space: temp files in the hidden folder "ZelvarFreiraum.tmp" at the drive root,
 * removed after every pass, on ende_, on error, and (left by a killed run) before the next
 * free-space job on that drive.
 *
 * Verification (ZV_OPT_VERIFY): after the last pass (flushed) and before anything is truncated or
 * removed, the engine reads back everything that pass wrote: a file's content, its cluster tip and
 * its streams; of free space the fill files, before they go. The reads go past the system's cache
 * (a second handle on the same file with FILE_FLAG_NO_BUFFERING, aligned reads), so they read the
 * medium, not the memory just written. Wine accepts the flag but reads through the host's page
 * cache all the same. A fixed pattern is compared directly; a random pass is generated again
 * buffer by buffer from a key kept per pass, never held in memory whole. Meanwhile the status text
 * is "Prüfe Durchgang N von N". A difference or a failed read leaves the item in place (a file at its
 * length, holding the passes' bytes) and lists it with ZV_REASON_VERIFY_FAILED. Without the flag
 * nothing is read back.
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
#define ZV_METHOD_GUTMANN 1 /* 35 passes */
#define ZV_METHOD_DOD_ECE 2 /* 7 passes */
#define ZV_METHOD_DOD_E 3   /* 3 passes */
#define ZV_METHOD_RANDOM 4  /* the given number of random passes, 1 to ZV_MAX_PASSES */

/* The most passes the random method runs; Zelvar's settings offer no more. */
#define ZV_MAX_PASSES 999

/* Option flags of build_Ex. */
#define ZV_OPT_CLUSTER_TIPS 0x01     /* files: also the slack after the end of the file */
#define ZV_OPT_SCRUB_NAMES 0x02      /* files: rename to random names before the delete */
#define ZV_OPT_STREAMS 0x04          /* files: alternate data streams too */
#define ZV_OPT_VERIFY 0x10           /* files and free space: read the last pass back and compare (below) */
#define ZV_OPT_FREE_RECORDS 0x20     /* free space: small files into free file records */
#define ZV_OPT_FREE_TIPS 0x40        /* free space: cluster tips of the drive's files */
#define ZV_OPT_FREE_DIR_ENTRIES 0x80 /* free space: free directory entries */

/* Results other than 0. */
#define ZV_ERR_CONTEXT 1 /* no such context */
#define ZV_ERR_ARGUMENT \
    2                 /* a null pointer, an empty path, a capacity below 1, an unknown method, pass count or action */
#define ZV_ERR_BUSY 3 /* the context is working */
#define ZV_ERR_NOTHING 4      /* beginne_ without items */
#define ZV_ERR_NOT_DONE 5     /* the file or folder was not destroyed or removed */
#define ZV_ERR_INTERNAL 6     /* no system random source, no thread, out of memory */
#define ZV_ERR_PAST_END 7     /* an index past the end of a list */
#define ZV_ERR_SMALL_BUFFER 8 /* a text getter's buffer is too small: the text is cut (see above) */

/* Why an item of the last job was not destroyed: nichterfolgreich_Grund, by the same index as
 * nichterfolgreich_String. Zelvar words each for the user; an unknown value reads as FAILED. */
#define ZV_REASON_FAILED 1        /* any other error */
#define ZV_REASON_LOCKED 2        /* another program holds the file (sharing violation, lock) */
#define ZV_REASON_ACCESS_DENIED 3 /* the system refused access */
#define ZV_REASON_DISK_FULL 4     /* no room to overwrite it (holes, a grown tip) */
#define ZV_REASON_NOT_FOUND 5     /* the item was not there */
#define ZV_REASON_LINK_REFUSED 6  /* a link the engine would not follow and could not remove */
#define ZV_REASON_VERIFY_FAILED 7 /* the read-back of the last pass did not match or could not be read */
#define ZV_REASON_PARTIAL 8       /* stopped while overwriting it: content overwritten in part, the file is */
                                  /* still there at its original length */
#define ZV_REASON_NOT_REACHED 9   /* stopped before it was started: unchanged */

/* Data actions of setdataaction_. */
#define ZV_ACTION_FREE_SPACE 0
#define ZV_ACTION_FILES 1

/* Library set-up and shut-down; Init_ may be called more than once. */
typedef int32_t(ZV_ENGINE_CALL* ZvInitFn)(void);
typedef int32_t(ZV_ENGINE_CALL* ZvCloseFn)(void);

/* A new context with method code (1 to 4), pass count (used by method 4 only, 1 to ZV_MAX_PASSES; the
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
/* Stops the work within one buffer write and returns once the worker is idle (at most 10 s). The
 * item in work is not destroyed: its content is overwritten in part (or in full), its length set back
 * to what it was, and it is listed with ZV_REASON_PARTIAL (ZV_REASON_NOT_REACHED when nothing of it
 * was written yet); the items not reached are listed with ZV_REASON_NOT_REACHED, unchanged. */
typedef int32_t(ZV_ENGINE_CALL* ZvStopFn)(ZvContext context);
typedef int32_t(ZV_ENGINE_CALL* ZvByteOutFn)(ZvContext context, uint8_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvU32OutFn)(ZvContext context, uint32_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvU64OutFn)(ZvContext context, uint64_t* outValue);
typedef int32_t(ZV_ENGINE_CALL* ZvTextOutFn)(ZvContext context, char* buffer, int32_t* capacity);
typedef int32_t(ZV_ENGINE_CALL* ZvTextOutWFn)(ZvContext context, uint16_t* buffer, int32_t* capacity);

/* Shreds one file synchronously on the caller's thread with the context's method and options,
 * whatever its data action; 0 when the file is destroyed. Independent of the context's job. */
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFileFn)(ZvContext context, const char* path, int32_t pathLenPlus1);
/* Removes an empty folder; scrubs its name first when the given context (0 = the context started
 * last) has ZV_OPT_SCRUB_NAMES. A folder that is not empty is left as it is (ZV_ERR_NOT_DONE); a
 * link to a folder is removed as a link. Drive roots are refused. */
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFolderFn)(const char* path, int32_t pathLenPlus1, ZvContext context);

/* The end of a job as a message: from this call on, whenever a job of the context ends (ran to its end,
 * failed, or stopped by ende_, destroybuild_ or Close_), the context's worker posts `message` to `window`
 * (PostMessageW; wParam = the context, lParam = 0), once per job, after istaktiv_ gives 0 and every
 * report of the job can be read. When the context's last job has already ended, the call posts at once,
 * so no end is missed whenever it is registered: a caller registers after beginne_ and may see one
 * extra message when it registered before (the end of the job before). The registration stays for the
 * context's later jobs; window 0 ends it. */
typedef int32_t(ZV_ENGINE_CALL* ZvEndNoticeFn)(ZvContext context, uintptr_t window, uint32_t message);

/* The items of the last job that were not destroyed, by index from 0; ZV_ERR_PAST_END past the end. */
typedef int32_t(ZV_ENGINE_CALL* ZvFailedStringFn)(ZvContext context, uint32_t index, char* buffer, int32_t* capacity);

/* The reason (ZV_REASON_*) an item of the last job was not destroyed, by index from 0;
 * ZV_ERR_PAST_END past the end (then *outReason is 0). */
typedef int32_t(ZV_ENGINE_CALL* ZvFailedReasonFn)(ZvContext context, uint32_t index, int32_t* outReason);

/* The wide twins: paths in UTF-16 code units, lengths and capacities in code units. */
typedef int32_t(ZV_ENGINE_CALL* ZvAddItemWFn)(ZvContext context, const uint16_t* path, int32_t pathLenPlus1);
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFileWFn)(ZvContext context, const uint16_t* path, int32_t pathLenPlus1);
typedef int32_t(ZV_ENGINE_CALL* ZvDeleteFolderWFn)(const uint16_t* path, int32_t pathLenPlus1, ZvContext context);
typedef int32_t(ZV_ENGINE_CALL* ZvFailedStringWFn)(ZvContext context, uint32_t index, uint16_t* buffer,
                                                   int32_t* capacity);

/* Every exported entry point, once, in the order Zelvar binds them (and reports what is missing):
 * X(name, pointer type, my) where my = 1 when Zelvar reports it missing as "!my" + name rather than
 * "!" + name, and my = 2 for one that an older engine lacks: Zelvar does without it and reports
 * nothing. Everything that lists entry points (prototypes, signature checks, Zelvar's binding
 * table, the fakes and test helpers) is generated from this list; zelvar.def holds the same names in
 * the same order.
 *   Init_                          nothing to set up; always 0
 *   Close_                         stops every context's job and waits for it
 *   destroybuild_                  stops the context's job and releases the context
 *   optionen_                      replaces the option flags of an idle context
 *   zeigeflags_                    the context's option flags
 *   istaktiv_                      nonzero while working
 *   beendet_                       nonzero once the last job ran to its end
 *   endeerreicht_                  nonzero once the last job ended, finished or stopped
 *   holeloeschnachricht_           status text (German)
 *   holeaktuellendatennachricht_   the item in work, full path as added (ANSI)
 *   holeaktuellendatennachrichtW_  the same in UTF-16, exactly as added
 *   holeprozentuebrig_             that item's percent, 0 to 100
 *   holetotalprozent_              the whole job's percent, 0 to 100
 *   holeaufendenpass_              current pass, from 1
 *   holedelpasses_                 passes in all
 *   holezeituebrig_                seconds left, 0 when unknown
 *   holestatbereich_               bytes the job covers, one pass (free space: at its start)
 *   holestattips_                  cluster-tip bytes overwritten, one pass
 *   holestatwiped_                 bytes written so far, all passes
 *   nichterfolgreich_              nonzero when an item was not destroyed
 *   nichterfolgreich_Grund         why an item was not destroyed (ZV_REASON_*)
 *   meldeende_                     posts a message to a window when a job ends
 */
#define ZV_ENGINE_ENTRY_POINTS(X)                     \
    X(Init_, ZvInitFn, 1)                             \
    X(build_Ex, ZvBuildExFn, 0)                       \
    X(setdataaction_, ZvSetDataActionFn, 1)           \
    X(ClearDelItemList_, ZvClearItemsFn, 1)           \
    X(AddDelItem_, ZvAddItemFn, 0)                    \
    X(beginne_, ZvStartFn, 0)                         \
    X(istaktiv_, ZvByteOutFn, 1)                      \
    X(ende_, ZvStopFn, 0)                             \
    X(holeloeschnachricht_, ZvTextOutFn, 1)           \
    X(holeaktuellendatennachricht_, ZvTextOutFn, 0)   \
    X(holeprozentuebrig_, ZvByteOutFn, 0)             \
    X(holeaufendenpass_, ZvU32OutFn, 0)               \
    X(holedelpasses_, ZvU32OutFn, 1)                  \
    X(holezeituebrig_, ZvU32OutFn, 1)                 \
    X(loescheordner_, ZvDeleteFolderFn, 0)            \
    X(Close_, ZvCloseFn, 0)                           \
    X(beendet_, ZvByteOutFn, 0)                       \
    X(destroybuild_, ZvDestroyBuildFn, 1)             \
    X(endeerreicht_, ZvByteOutFn, 0)                  \
    X(holestatbereich_, ZvU64OutFn, 0)                \
    X(holestattips_, ZvU64OutFn, 0)                   \
    X(holestatwiped_, ZvU64OutFn, 0)                  \
    X(holetotalprozent_, ZvByteOutFn, 0)              \
    X(loeschedatei_, ZvDeleteFileFn, 0)               \
    X(nichterfolgreich_, ZvByteOutFn, 0)              \
    X(nichterfolgreich_Count, ZvU32OutFn, 0)          \
    X(nichterfolgreich_String, ZvFailedStringFn, 0)   \
    X(optionen_, ZvOptionsFn, 1)                      \
    X(zeigeflags_, ZvShowFlagsFn, 0)                  \
    X(AddDelItemW_, ZvAddItemWFn, 0)                  \
    X(loeschedateiW_, ZvDeleteFileWFn, 0)             \
    X(loescheordnerW_, ZvDeleteFolderWFn, 0)          \
    X(nichterfolgreich_StringW, ZvFailedStringWFn, 0) \
    X(nichterfolgreich_Grund, ZvFailedReasonFn, 0)    \
    X(holeaktuellendatennachrichtW_, ZvTextOutWFn, 0) \
    X(meldeende_, ZvEndNoticeFn, 2)

#ifdef __cplusplus
}
#endif

#if defined(ZV_ENGINE_PROTOTYPES) && defined(__cplusplus)
/* The definitions inside the engine, declared from the pointer types: a definition with another
 * signature does not compile. The binding uses the pointer types above. */
#include <type_traits>
#define ZV_ENGINE_DECLARE(name, type, my) std::remove_pointer_t<type> name;
extern "C" {
ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_DECLARE)
}
#undef ZV_ENGINE_DECLARE
#endif

#endif
