# Writes the page's service worker into DIR from TEMPLATE, its version the
# hash of every other file of the folder, so that each new build is a new
# worker and replaces the copy a browser keeps.
# cmake -DDIR=<folder> -DTEMPLATE=<service_worker.js> -P web_version.cmake
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(hashes "")
foreach(f IN LISTS files)
  file(SHA256 ${DIR}/${f} hash)
  string(APPEND hashes "${f} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 MORVAINE_WEB_VERSION)
configure_file(${TEMPLATE} ${DIR}/service_worker.js @ONLY)
