# Sourced by ./play and ./test: installs the Debian/Ubuntu packages a command needs when any is
# missing (apt-get, as root or through sudo). The sourcing script defines say() for its messages.
# A package that cannot be installed ends the script with exit status 2.

# Prints the packages of "$@" that dpkg does not have installed.
missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^ii' || echo "$package"
  done
}

install_missing() {
  if ! command -v dpkg-query >/dev/null; then
    say "not a Debian or Ubuntu system; make sure these are installed: $*"
    return 0
  fi
  local missing
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]} == 0)) && return 0
  local as=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || { say "missing packages ${missing[*]}, and no root or sudo to install them"; exit 2; }
    as=(sudo)
  fi
  say "installing ${missing[*]}"
  # Another install under way (a second checkout's ./test, the system's own updates) holds dpkg's
  # lock: wait for it rather than fail at once.
  local wait=(-o DPkg::Lock::Timeout=600)
  { "${as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -q &&
    "${as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -q "${missing[@]}"; } </dev/null >&2 ||
    { say "could not install ${missing[*]}"; exit 2; }
}
