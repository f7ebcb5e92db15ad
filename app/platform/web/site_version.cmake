# Writes the site's service worker (orvanta-worker.js) from its template with the site's version:
# the game's version and a hash of every other file of the site, so that any change to any of them
# is a new version the worker caches whole. Run at each build, after the game is linked:
#   cmake -DSITE=... -DTEMPLATE=... -DVERSION=... -DFILES="a;b;..." -P site_version.cmake
# The worker is written only when its text changes, so a build that changed nothing changes no file.
set(hashes "")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND names "\"${name}\", ")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING ${all} 0 12 short)
set(ORVANTA_SITE_VERSION "${VERSION}-${short}")
string(REGEX REPLACE ", $" "" ORVANTA_SITE_FILES "${names}")
configure_file(${TEMPLATE} ${SITE}/orvanta-worker.js @ONLY)
