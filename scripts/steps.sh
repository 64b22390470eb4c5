# The steps the scripts share, sourced by each: Debian packages, Debian's source packages, a Qt
# built once from Debian's own qt6-base source, the licences and sources that go with a binary,
# logged steps that say in one line which one failed, clean-up at exit, the tree handed back to
# its owner, Debian roots, and a private X display. Each road is a short script over these.
#
# Sourced with the working directory at the project's root. Sourcing it also sets the state the
# roads share: `root` (that directory), `as_root` (sudo, unless already root), `host_arch`
# (asked of dpkg), `logs` (build/registri, until a road names its own), `roots_folder` (where
# Debian roots are kept) and `failures` (counted by `check`); and it takes the shell's EXIT trap,
# which runs what the road registers with `at_exit`, and hands the tree back to its owner last.

root=$PWD
as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)
host_arch=$(dpkg --print-architecture)

# Clean-up run at exit, last registered first. The one EXIT trap lives here, so that no step
# replaces another's clean-up by setting a trap of its own. A step that failed is named first.
at_exit_commands=()
at_exit() {
    at_exit_commands+=("$1")
}
run_at_exit() {
    local status=$? i
    if ((status != 0)) && [[ -n ${current_step:-} ]]; then
        echo "eserciziario: il passo «$current_step» non è riuscito; il suo registro è $current_log" >&2
    fi
    for ((i = ${#at_exit_commands[@]} - 1; i >= 0; i--)); do
        eval "${at_exit_commands[i]}" || true
    done
    exit "$status"
}
trap run_at_exit EXIT

# A road run as root in a tree that belongs to somebody else (through sudo, say) gives back what
# it made there, last of all, so that its owner's next build does not meet "Permission denied".
hand_the_tree_back() {
    local owner
    owner=$(stat -c %u:%g "$root")
    [[ $(id -u) -eq 0 && ${owner%%:*} -ne 0 ]] || return 0
    find "$root" -xdev -uid 0 -exec chown -h "$owner" {} + 2>/dev/null
}
at_exit hand_the_tree_back

# step DESCRIPTION COMMAND...: runs one step of a road with its output in a log of its own
# (under `logs`, which the road sets), and says which step failed, and where its log is, if it
# does. With --shown the output is also shown as it comes.
logs=$root/build/registri
step_count=0
current_step=
current_log=
step() {
    local shown=
    if [[ $1 == --shown ]]; then
        shown=1
        shift
    fi
    local what=$1
    shift
    # A road's logs are those of its last run.
    ((step_count > 0)) || rm -rf "$logs"
    mkdir -p "$logs"
    step_count=$((step_count + 1))
    current_step=$what
    current_log=$logs/$(printf '%02d' "$step_count")-$(echo "$what" | tr -c 'a-zA-Z0-9\n' '-' | tr -s '-' | sed 's/-$//').txt
    echo "== $what"
    if [[ -n $shown ]]; then
        # In this shell, not in a pipeline's, so that what the step sets stays set.
        local out err
        exec {out}>&1 {err}>&2 > >(tee "$current_log") 2>&1
        "$@"
        exec >&"$out" 2>&"$err" {out}>&- {err}>&-
    else
        "$@" >"$current_log" 2>&1
    fi
    current_step=
}

# Installs those of the named Debian packages that are missing. scripts/setup does the same for
# its own lists without sourcing this file: scripts/deb copies it alone into a build root, runs it
# there, and names that root after its contents, so it must need nothing beside it.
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
        --no-install-recommends "${missing[@]}"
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

# The host's Qt: the Debian version of its qt6-base source (revision included, so that a Debian
# update is a new version), the upstream version alone, and the folder of its CMake packages,
# which a Qt built for another platform takes its host tools from.
host_qt_source_version() {
    dpkg-query -W -f='${source:Version}' "qt6-base-dev:$host_arch"
}
host_qt_version() {
    host_qt_source_version | sed 's/^[0-9]*://; s/[+~-].*//'
}
host_qt_cmake_dir() {
    dirname "$(dirname "$(dpkg -L "qt6-base-dev:$host_arch" | grep -m1 /cmake/Qt6/Qt6Config.cmake)")"
}

# build_qt VARIABLE FOLDER --compiler COMMAND [--prepare FUNCTION] CONFIGURE_ARGUMENTS...: a Qt
# for another platform, built from Debian's qt6-base source of the host's version and installed
# in FOLDER/qt-VERSION-KEY, whose path the variable the caller names is set to. VERSION is that
# source's Debian version; KEY is drawn from the version the compiler COMMAND reports, the
# configure arguments and the preparing function, so that a Debian update of qt6-base, a new
# compiler or a change of either builds afresh. FUNCTION, when given, is called with the
# unpacked source tree before configure. The Qt counts as built only once its install has
# finished (a stamp written last). What it was built from (the source's version, the configure
# line, the changes made to the source) stands in its folder sorgenti.
build_qt() {
    local variable=$1 work=$2 compiler prepare=
    shift 2
    [[ $1 == --compiler ]] || { echo "build_qt: manca --compiler"; return 1; }
    compiler=$2
    shift 2
    if [[ ${1:-} == --prepare ]]; then
        prepare=$2
        shift 2
    fi
    local version key
    version=$(host_qt_source_version)
    key=$({ $compiler --version | sed -n 1p; printf '%s\n' "$@"; [[ -z $prepare ]] || declare -f "$prepare"; } |
        sha256sum | cut -c1-8)
    local prefix=$work/qt-${version//[:~]/_}-$key
    printf -v "$variable" %s "$prefix"
    if [[ -f $prefix/.costruito ]]; then
        echo "Qt $version: già pronto in $prefix"
        return
    fi
    install_packages dpkg-dev
    enable_source_packages
    local source=$work/qt-source build=$work/qt-build
    rm -rf "$source" "$build" "$prefix"
    mkdir -p "$source" "$build"
    (cd "$source" && apt-get source -q "qt6-base=$version")
    local tree
    tree=$(find "$source" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*')
    mkdir -p "$prefix/sorgenti"
    if [[ -n $prepare ]]; then
        cp -al "$tree" "$tree.orig"
        "$prepare" "$tree"
        (cd "$source" && diff -ruN "$(basename "$tree").orig" "$(basename "$tree")" \
            >"$prefix/sorgenti/modifiche.diff") || true
        rm -rf "$tree.orig"
    fi
    echo "qt6-base $version (Debian)" >"$prefix/sorgenti/versione.txt"
    $compiler --version | sed -n 1p >"$prefix/sorgenti/compilatore.txt"
    printf '%q ' ./configure -prefix PREFIX "$@" >"$prefix/sorgenti/configure.txt"
    echo >>"$prefix/sorgenti/configure.txt"
    local started=$SECONDS
    (
        cd "$build"
        "$tree/configure" -prefix "$prefix" "$@"
        cmake --build . --parallel "$(nproc)"
        cmake --install .
    )
    touch "$prefix/.costruito"
    echo "Qt $version costruito in $(((SECONDS - started) / 60)) minuti: $prefix"
    rm -rf "$source" "$build"
}

# forget_build_against_another_qt FOLDER QT: a build folder of the program found against another
# Qt than QT (one built before a Debian update of qt6-base, or with other options) is started
# afresh: CMake keeps the Qt its first configure found, and the program would go on linking the
# old one.
forget_build_against_another_qt() {
    local cache=$1/CMakeCache.txt qt=$2
    [[ -f $cache ]] || return 0
    grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$cache" || rm -rf "$1"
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

# The program's version, as the top CMakeLists.txt declares it.
program_version() {
    sed -n 's/^project(Eserciziario VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
}

# The sources of the tree as it stands (what git tracks, and new files it does not ignore), as
# a .tar.gz at PATH whose files lie in one folder, NAME.
source_archive() {
    local path=$1 name=$2
    # The tree may be somebody else's (a road run through sudo): git reads it all the same.
    local git=(git -c safe.directory="$root")
    {
        if "${git[@]}" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            "${git[@]}" ls-files -z --cached --others --exclude-standard | xargs -0 -r ls -d 2>/dev/null
        else # a tree unpacked from such an archive
            find . \( -path './build*' -o -path ./.git \) -prune -o -type f -printf '%P\n'
        fi
    } | LC_ALL=C sort |
        tar --transform "s|^|$name/|" --owner=0 --group=0 --numeric-owner -czf "$path" -T -
}

# write_sources LICENCES SOURCES SCRIPT VERSION QT: what makes a binary that carries the Qt in
# the folder QT: into SOURCES, the program's own source archive and what that Qt was built from
# (QT/sorgenti: Debian's qt6-base version, the configure line and the changes made to it); into
# LICENCES, beside the licence texts, SORGENTI.txt, which says in Italian what those are and that
# SCRIPT builds everything again.
write_sources() {
    local licences=$1 sources=$2 script=$3 version=$4 qt=$5
    mkdir -p "$licences" "$sources/qt"
    source_archive "$sources/eserciziario-$version-sorgenti.tar.gz" "eserciziario-$version"
    cp "$qt"/sorgenti/* "$sources/qt/"
    sed -e "s/@VERSION@/$version/g" -e "s|@SCRIPT@|$script|g" \
        -e "s/@QT_SOURCE@/$(host_qt_source_version)/g" \
        packaging/SORGENTI.txt.in >"$licences/SORGENTI.txt"
}

# Debian roots, for the roads that build, test or install in a clean Debian of their own: kept
# outside the tree (they are root's, and large), in ESERCIZIARIO_RADICI.
roots_folder=${ESERCIZIARIO_RADICI:-/var/cache/eserciziario}

# make_clean_root ROOT ARCH RELEASE: a minimal Debian root of RELEASE for ARCH, from the archive
# the machine installs from, with the machine's Debian entries turned to RELEASE; once (a stamp
# written last).
make_clean_root() {
    local into=$1 of=$2 release=$3
    [[ -f $into/.pronto ]] && return
    remove_root "$into"
    mkdir -p "$(dirname "$into")"
    debootstrap --arch="$of" --variant=minbase "$release" "$into" "$(debian_archive)"
    debian_sources | sed "s/ $(debian_release)\([ -]\)/ $release\1/" >"$into/etc/apt/sources.list"
    cp /etc/resolv.conf "$into/etc/resolv.conf"
    # The machine's own certificate authorities, which a network that looks into https needs;
    # Debian's ca-certificates takes them in when a road installs it.
    if [[ -d /usr/local/share/ca-certificates ]]; then
        mkdir -p "$into/usr/local/share/ca-certificates"
        cp -r /usr/local/share/ca-certificates/. "$into/usr/local/share/ca-certificates/"
    fi
    run_in_root "$into" apt-get update -qq
    touch "$into/.pronto"
}

# mount_into_root ROOT [FOLDER...]: the machine's /proc, /sys, /dev and /tmp inside ROOT (the
# display servers' sockets live in /tmp), and each FOLDER at its own path, until exit, when
# unmount_from_root takes them out again before anything removes ROOT.
mount_into_root() {
    local into=$1 folder
    shift
    mount -t proc proc "$into/proc"
    mount --rbind /sys "$into/sys"
    mount --make-rslave "$into/sys"
    mount --rbind /dev "$into/dev"
    mount --make-rslave "$into/dev"
    mount --bind /tmp "$into/tmp"
    for folder in "$@"; do
        mkdir -p "$into$folder"
        mount --bind "$folder" "$into$folder"
    done
    cp /etc/resolv.conf "$into/etc/resolv.conf"
    at_exit "unmount_from_root $into $*"
}
unmount_from_root() { # root, folders...
    local from=$1 point
    shift
    for point in "$@" /tmp /dev /sys /proc; do
        umount -R "$from$point" 2>/dev/null || true
    done
}
# Removes a root; never across a mount that is still inside it.
remove_root() {
    [[ -e $1 ]] || return 0
    if findmnt -rn -o TARGET | grep -q "^$1/"; then
        echo "$1 ha ancora dei mount: non lo rimuovo"
        return 1
    fi
    rm -rf --one-file-system "$1"
}
# run_in_root ROOT COMMAND...: the command chrooted into ROOT, with an environment of its own
# rather than the caller's.
run_in_root() {
    local into=$1
    shift
    chroot "$into" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# unpack_sources FOLDER: the sources as they stand (source_archive) in FOLDER/src.
unpack_sources() {
    rm -rf "$1/src"
    mkdir -p "$1"
    source_archive "$1/sorgenti.tar.gz" src
    tar -xzf "$1/sorgenti.tar.gz" -C "$1"
    rm "$1/sorgenti.tar.gz"
}

# start_x_server [SCREEN]: a private X server on a free display, with no window manager; sets
# DISPLAY, and ends the server at exit.
start_x_server() {
    local fd xvfb display
    exec {fd}< <(Xvfb -displayfd 1 -noreset -screen 0 "${1:-1280x800x24}" -nolisten tcp \
                     2>/dev/null & echo "pid $!")
    read -r _ xvfb <&"$fd"
    read -r display <&"$fd"
    export DISPLAY=":$display"
    at_exit "kill $xvfb 2>/dev/null"
}

# start_private_display [SCREEN]: such a server with openbox, as a desktop has one (Wine and the
# browsers report a window active only under a window manager); ends both at exit.
start_private_display() {
    start_x_server "$@"
    openbox --sm-disable >/dev/null 2>&1 &
    at_exit "kill $! 2>/dev/null"
    local waited=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        ((waited++ < 100)) || { echo "openbox non parte"; return 1; }
        sleep 0.1
    done
}

# labelled_tests LABEL COMMAND...: the names of the tests whose CTest label matches the regular
# expression LABEL, one a line, as listed by COMMAND (`ctest --test-dir BUILD`, or the same run
# in a root); tests/CMakeLists.txt says what each label holds. None listed is a failure: the road
# asking expects some.
labelled_tests() {
    local label=$1 names
    shift
    names=$("$@" -N -L "$label" | sed -n 's/^ *Test *#[0-9]*: //p')
    [[ -n $names ]] || { echo "CTest non elenca alcun test con l'etichetta $label" >&2; return 1; }
    echo "$names"
}

# check DESCRIPTION COMMAND...: runs the command and counts a failure in `failures`.
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FALLITO: $what"
        failures=$((failures + 1))
    fi
}
