# Writes the page's service worker into DIR from TEMPLATE: the list of
# every other file of the folder, for its copy, and its version, their
# hash, so that each new build is a new worker and replaces the copy a
# browser keeps.
# cmake -DDIR=<folder> -DTEMPLATE=<service_worker.js> -P web_version.cmake
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(hashes "")
set(names "")
foreach(f IN LISTS files)
  file(SHA256 ${DIR}/${f} hash)
  string(APPEND hashes "${f} ${hash}\n")
  list(APPEND names "'${f}'")
endforeach()
list(JOIN names ", " MORVAINE_WEB_FILES)
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 MORVAINE_WEB_VERSION)
configure_file(${TEMPLATE} ${DIR}/service_worker.js @ONLY)
