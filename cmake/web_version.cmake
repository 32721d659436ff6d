# Writes the page's service worker into DIR from TEMPLATE: every other file
# of the folder with the SHA-256 of its bytes, for its copy, which keeps a
# file only when its bytes are these, and its version, the hash of them
# all, so that each new build is a new worker and replaces the copy a
# browser keeps. The worker's one import, bounded_fetch.js beside TEMPLATE,
# is written into it in place of its importScripts line: a browser checking
# for a new worker then fetches the worker alone, not each import too.
# The hash of the program, morvaine.wasm, which holds the pictures and their
# decoder, names the cache of the decoded pictures the page keeps: it is
# written into morvaine.js, in place of its mark or of the hash an earlier
# run wrote (before the files are hashed), and into the worker, which keeps
# that cache alone.
# The bounds of the sound's fetch are written into the worker too, read from
# the program's headers (host/web/sound_fetch.h).
# cmake -DDIR=<folder> -DTEMPLATE=<service_worker.js> -P web_version.cmake
file(SHA256 ${DIR}/morvaine.wasm program_hash)
string(SUBSTRING ${program_hash} 0 16 MORVAINE_PROGRAM_HASH)
# The mark as [@]...[@], which CMake would otherwise read as a variable.
set(pictures_cache_name "morvaine-pictures-([@]MORVAINE_PROGRAM_HASH[@]|[0-9a-f]+)")
file(READ ${DIR}/morvaine.js script)
if(NOT script MATCHES "${pictures_cache_name}")
  message(FATAL_ERROR "${DIR}/morvaine.js names no cache of its pictures")
endif()
string(REGEX REPLACE "${pictures_cache_name}" "morvaine-pictures-${MORVAINE_PROGRAM_HASH}" script "${script}")
file(WRITE ${DIR}/morvaine.js "${script}")
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(hashes "")
set(named "")
foreach(f IN LISTS files)
  file(SHA256 ${DIR}/${f} hash)
  string(APPEND hashes "${f} ${hash}\n")
  list(APPEND named "${f}=${hash}")
endforeach()
list(JOIN named " " MORVAINE_WEB_FILE_HASHES)
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 MORVAINE_WEB_VERSION)
get_filename_component(page_dir ${TEMPLATE} DIRECTORY)
file(READ ${page_dir}/bounded_fetch.js bounded_fetch)
# Kept out of the worker's version on purpose: the page carries the same code
# in morvaine.js, whose hash is in it.
file(READ ${TEMPLATE} worker)
set(import_line "importScripts('bounded_fetch.js');")
string(FIND "${worker}" "${import_line}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no line ${import_line} to write bounded_fetch.js in place of")
endif()
string(REPLACE "${import_line}" "${bounded_fetch}" worker "${worker}")
include(${CMAKE_CURRENT_LIST_DIR}/core_numbers.cmake)
set(sources ${CMAKE_CURRENT_LIST_DIR}/..)
morvaine_core_number(silence_ms ${sources}/host/web/sound_fetch.h kSoundFetchSilence)
morvaine_core_number(whole_ms ${sources}/host/web/sound_fetch.h kSoundFetchWhole)
morvaine_core_number(largest ${sources}/host/runtime/sound_file.h kLargestSoundFile)
set(MORVAINE_SOUND_FETCH_LIMITS "{\"idleMs\":${silence_ms},\"wholeMs\":${whole_ms},\"maxBytes\":${largest}}")
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE ${DIR}/service_worker.js "${worker}")
