# Writes the service worker of the site in SITE from the one in WORKER, with
# the site's files and the start of each one's SHA-256 in its list:
#   cmake -DSITE=... -DWORKER=... -P cmake/site_files.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service_worker.js)
list(SORT names)
set(list "")
foreach(name ${names})
  if(NOT IS_DIRECTORY ${SITE}/${name})
    file(SHA256 ${SITE}/${name} hash)
    string(SUBSTRING ${hash} 0 16 hash)
    string(APPEND list "\n  \"${name}\": \"${hash}\",")
  endif()
endforeach()
file(READ ${WORKER} worker)
# (The build's worker is minified: only the name and its empty list are sure to stand.)
string(REGEX REPLACE "kSiteFiles ?= ?{}" "kSiteFiles = {${list}\n}" worker "${worker}")
file(WRITE ${SITE}/service_worker.js.new "${worker}")
file(RENAME ${SITE}/service_worker.js.new ${SITE}/service_worker.js)
