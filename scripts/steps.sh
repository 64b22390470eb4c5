# The steps the platform scripts (windows, web, arm) share, sourced by each: Debian packages,
# Debian's source packages, a Qt built once from Debian's own qt6-base source, clean-up at exit
# and a private X display. Each road is a short script over these.

as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)
host_arch=$(dpkg --print-architecture)

# Clean-up run at exit, last registered first. The one EXIT trap lives here, so that no step
# replaces another's clean-up by setting a trap of its own.
at_exit_commands=()
at_exit() {
    at_exit_commands+=("$1")
}
run_at_exit() {
    local i
    for ((i = ${#at_exit_commands[@]} - 1; i >= 0; i--)); do
        eval "${at_exit_commands[i]}" || true
    done
}
trap run_at_exit EXIT

# Installs those of the named Debian packages that are missing.
install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installo: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null
}

# The source entries are derived from the machine's own binary entries, so that apt-get source
# reaches the same archive the machine installs from.
enable_source_packages() {
    if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
        return
    fi
    local list=/etc/apt/sources.list.d/eserciziario-deb-src
    if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
        cat /etc/apt/sources.list.d/*.sources | sed 's/^Types: deb$/Types: deb-src/' |
            "${as_root[@]}" tee "$list.sources" >/dev/null
    fi
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list |
            "${as_root[@]}" tee "$list.list" >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
}

# The machine's own Debian entries, as sources.list lines ("deb URI SUITE COMPONENT"); and the
# first of them, the archive and release it installs Debian from.
debian_sources() {
    apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' |
        awk '$1 == "deb" && $5 == "Debian" {print "deb", $2, $3, $4}' | sort -u
}
debian_archive() {
    debian_sources | awk '$3 !~ /-/ {sub("/$", "", $2); print $2; exit}'
}
debian_release() {
    . /etc/os-release && echo "$VERSION_CODENAME"
}

# The host's Qt (the full Debian version, and the upstream version alone), and the folder of its
# CMake packages, which a Qt built for another platform takes its host tools from.
host_qt_package_version() {
    dpkg-query -W -f='${Version}' "qt6-base-dev:$host_arch"
}
host_qt_version() {
    host_qt_package_version | sed 's/^[0-9]*://; s/[+~-].*//'
}
host_qt_cmake_dir() {
    dirname "$(dirname "$(dpkg -L "qt6-base-dev:$host_arch" | grep -m1 /cmake/Qt6/Qt6Config.cmake)")"
}

# build_qt FOLDER [--prepare FUNCTION] CONFIGURE_ARGUMENTS...: a Qt for another platform, built
# once from Debian's qt6-base source of the host's version and installed in
# FOLDER/qt-VERSION-KEY, where KEY is drawn from the configure arguments and the preparing
# function, so that a change of either builds afresh. FUNCTION, when given, is called with the
# unpacked source tree before configure. Sets `qt` to the installed Qt.
build_qt() {
    local work=$1 prepare=
    shift
    if [[ ${1:-} == --prepare ]]; then
        prepare=$2
        shift 2
    fi
    local key
    key=$({ printf '%s\n' "$@"; [[ -z $prepare ]] || declare -f "$prepare"; } | sha256sum | cut -c1-8)
    qt=$work/qt-$(host_qt_version)-$key
    if [[ -f $qt/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
        echo "Qt $(host_qt_version): già pronto in $qt"
        return
    fi
    enable_source_packages
    local source=$work/qt-source build=$work/qt-build
    rm -rf "$source" "$build"
    mkdir -p "$source" "$build"
    (cd "$source" && apt-get source -qq "qt6-base=$(host_qt_package_version)" 2>/dev/null)
    local tree
    tree=$(find "$source" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*')
    [[ -z $prepare ]] || "$prepare" "$tree"
    local started=$SECONDS
    (
        cd "$build"
        "$tree/configure" -prefix "$qt" "$@"
        cmake --build . --parallel "$(nproc)"
        cmake --install .
    )
    echo "Qt $(host_qt_version) costruito in $(((SECONDS - started) / 60)) minuti: $qt"
    rm -rf "$source" "$build"
}

# The licences that go with a build carrying Qt and the pinned font, into FOLDER: the program's
# GPL, Qt's LGPL and the font's licence.
write_licences() {
    local folder=$1
    mkdir -p "$folder"
    cp LICENSE "$folder/GPL-3.0.txt"
    {
        echo "Eserciziario contiene le librerie Qt $(host_qt_version), distribuite con la licenza"
        echo "GNU Lesser General Public License versione 3, qui sotto."
        echo
        cat /usr/share/common-licenses/LGPL-3
    } >"$folder/Qt-LGPL-3.0.txt"
    {
        echo "Eserciziario contiene il carattere DejaVu Sans Condensed, con questa licenza."
        echo
        cat /usr/share/doc/fonts-dejavu-extra/copyright
    } >"$folder/DejaVu.txt"
}

# A private X server on a free display, with openbox: sets DISPLAY, and ends both at exit.
start_private_display() {
    local fd
    exec {fd}< <(Xvfb -displayfd 1 -noreset -screen 0 "${1:-1280x800x24}" -nolisten tcp \
                     2>/dev/null & echo "pid $!")
    local xvfb display
    read -r _ xvfb <&"$fd"
    read -r display <&"$fd"
    export DISPLAY=":$display"
    openbox --sm-disable >/dev/null 2>&1 &
    local windowmanager=$!
    at_exit "kill $windowmanager $xvfb 2>/dev/null"
    local waited=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        ((waited++ < 100)) || { echo "openbox non parte"; exit 1; }
        sleep 0.1
    done
}

# check DESCRIPTION COMMAND...: runs the command and counts a failure in `failures`.
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
