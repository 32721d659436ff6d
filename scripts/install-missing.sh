# Sourced by scripts/install-deps*.sh, after they set $sudo ("" or "sudo").
#
#   install_missing UPDATE PACKAGE...
#
# Installs those of the Debian packages that are not installed yet, with
# apt-get update first when some are missing or UPDATE is yes (a sources
# entry or an architecture was just added).
install_missing() {
  update=$1
  shift
  missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  if [ -n "$missing" ] || [ "$update" = yes ]; then
    $sudo apt-get update -qq
  fi
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
  fi
}
