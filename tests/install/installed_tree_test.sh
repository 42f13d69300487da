#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build tree into a temporary prefix and runs the installed programs from there,
# from an unrelated current folder, to show that the tree works on its own under any prefix.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR --window|--no-window --hardened|--plain WEB_DIR
# WEB_DIR is the built web page the install takes along when it holds one.
set -uo pipefail
cmake=$1 build=$2 window=$3 hardening=$4 web=${5:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# Nothing the programs write may leave the temporary folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export CALVORA_SHARED_DIR=$work/shared
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$CALVORA_SHARED_DIR" "$work/elsewhere"
chmod 700 "$XDG_RUNTIME_DIR"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# --- layout ----------------------------------------------------------------------------
expected=(
  bin/calvora-cli
  share/applications/calvora.desktop
  share/mime/packages/calvora.xml
  share/icons/hicolor/scalable/apps/calvora.svg
  share/man/man1/calvora.1.gz
  share/man/man1/calvora-cli.1.gz
  share/metainfo/org.example.calvora.metainfo.xml
  share/bash-completion/completions/calvora-cli
  share/doc/calvora/copyright
)
[ "$window" = --window ] && expected+=(bin/calvora)
for path in "${expected[@]}"; do
  [ -f "$prefix/$path" ] || fail "not installed: $path"
done
for path in bin/calvora bin/calvora-cli; do
  [ -e "$prefix/$path" ] && { [ -x "$prefix/$path" ] || fail "not executable: $path"; }
done

# The language list and every language file it names sit in the installed data folder.
data=$prefix/share/calvora
if [ ! -f "$data/Languages.ini" ]; then
  fail "not installed: share/calvora/Languages.ini"
else
  listed=$(sed -n 's/^LanguageFile="\([^"]*\)".*/\1/p' "$data/Languages.ini")
  [ -n "$listed" ] || fail "the installed language list names no language file"
  for name in $listed; do
    [ -f "$data/$name" ] || fail "language file $name is listed but not installed"
  done
fi

# The web page, file for file as it was built, when it was; else no folder for it.
if [ -n "$web" ] && [ -f "$web/index.html" ]; then
  if [ ! -d "$data/web" ]; then
    fail "the built page in $web is not installed in share/calvora/web"
  else
    diff -r "$web" "$data/web" >/dev/null || fail "share/calvora/web differs from the built page in $web"
    for file in index.html calvora.js calvora.css calvora-engine.js calvora-worker.js calvora.webmanifest; do
      [ -f "$data/web/$file" ] || fail "not installed: share/calvora/web/$file"
    done
  fi
else
  [ ! -e "$data/web" ] || fail "share/calvora/web installed, but no page was built"
fi

# Only what the programs read is installed in the data folder: the pictures are compiled in.
stray=$(cd "$data" && find . -mindepth 1 -path ./web -prune -o ! -name '*.ini' ! -name '*.txt' ! -name '*.html' -print | sort)
[ -z "$stray" ] || fail "installed in share/calvora but never read: $stray"

# The copyright file names what is compiled into the programs besides their own code.
for library in "CLI/\*" "nlohmann/\*" "License: BSD-3-clause" "License: Expat"; do
  grep -q "^Files: $library\|^$library" "$prefix/share/doc/calvora/copyright" ||
    fail "the copyright file lacks '$library'"
done

# The AppStream component names the installed desktop entry and the equation type.
metainfo=$prefix/share/metainfo/org.example.calvora.metainfo.xml
grep -q '<launchable type="desktop-id">calvora.desktop</launchable>' "$metainfo" &&
  grep -q "<mediatype>$(sed -n 's/.*mime-type type="\([^"]*\)".*/\1/p' "$prefix/share/mime/packages/calvora.xml")</mediatype>" "$metainfo" ||
  fail "the metainfo does not name calvora.desktop and the .vql type"
grep -q "<release version=\"$("$build/bin/calvora-cli" --version | sed 's/^calvora-cli //')\" date=\"[0-9-]*\"/>" "$metainfo" ||
  fail "the metainfo's release is not this version"

# Each hicolor size folder must hold a picture of exactly that size.
sizes=$(cat "$(dirname "$0")/../../data/icons/sizes.txt")
[ -n "$sizes" ] || fail "no icon sizes listed"
for size in $sizes; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/calvora.png
  if [ ! -f "$png" ]; then
    fail "icon missing: $size"
  elif ! file "$png" | grep -q "PNG image data, $size x $size,"; then
    fail "icon $size is not $size x $size: $(file -b "$png")"
  fi
done

# --- hardening of a release build ------------------------------------------------------
# As Debian builds its packages: position-independent, relocations read-only and bound at
# start-up, checked string functions and a stack protector.
if [ "$hardening" = --hardened ]; then
  for path in bin/calvora bin/calvora-cli; do
    [ -e "$prefix/$path" ] || continue
    program=$prefix/$path
    readelf -hW "$program" | grep -q 'Type: *DYN' || fail "$path is not position-independent"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$path has no read-only relocations"
    readelf -dW "$program" | grep -q 'BIND_NOW\|Flags:.* NOW' || fail "$path does not bind at start-up"
    symbols=$(readelf -sW --dyn-syms "$program")
    grep -q '__[a-z]*printf_chk' <<<"$symbols" || fail "$path uses no checked functions (_FORTIFY_SOURCE)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$path has no stack protector"
  done
fi

# --- desktop entry and MIME type -------------------------------------------------------
desktop=$prefix/share/applications/calvora.desktop
entry() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
exec_line=$(entry Exec)
[ "$exec_line" = "calvora %f" ] || fail "Exec is '$exec_line'"
[ "$(entry Icon)" = calvora ] || fail "Icon is '$(entry Icon)'"
# A file manager opens a .vql with Calvora only when the glob's type is one the entry lists.
if update-mime-database "$prefix/share/mime" >"$work/mime.log" 2>&1; then
  vql_type=$(sed -n 's/^[0-9]*:\([^:]*\):\*\.vql$/\1/p' "$prefix/share/mime/globs2")
  if [ -z "$vql_type" ]; then
    fail "the MIME database has no type for *.vql"
  else
    case ";$(entry MimeType)" in
      *";$vql_type;"*) ;;
      *) fail "desktop entry MimeType '$(entry MimeType)' lacks $vql_type" ;;
    esac
  fi
else
  cat "$work/mime.log"
  fail "update-mime-database rejected the installed MIME package"
fi
# The cache that file managers read to pick the program for a type.
if update-desktop-database "$prefix/share/applications" >"$work/desktop.log" 2>&1; then
  grep -q "^${vql_type:-?}=.*calvora\.desktop" "$prefix/share/applications/mimeinfo.cache" ||
    fail "the desktop database does not offer calvora.desktop for .vql files"
else
  cat "$work/desktop.log"
  fail "update-desktop-database rejected the installed desktop entry"
fi

# --- the installed command line --------------------------------------------------------
# Started by bare name through PATH from a folder that holds nothing of Calvora's, the
# installed program must solve exactly as the build tree's does.
installed_cli() { (cd "$work/elsewhere" && PATH="$prefix/bin:$PATH" calvora-cli "$@"); }
for equation in '2*x=4' 'x^2+1=0' 'x=sin(x)+1' 'x='; do
  want=$("$build/bin/calvora-cli" "$equation" 2>&1); want_status=$?
  got=$(installed_cli "$equation" 2>&1); got_status=$?
  [ -n "$got" ] || fail "installed calvora-cli printed nothing for '$equation'"
  [ "$got" = "$want" ] || fail "installed calvora-cli differs for '$equation': '$got' instead of '$want'"
  [ "$got_status" = "$want_status" ] || fail "installed calvora-cli exit $got_status, build tree $want_status for '$equation'"
done

# --- bash completion -------------------------------------------------------------------
# The installed completion, loaded into bash as bash-completion would load it, offers the
# options, the installed language list's names after --language and .vql files after -f.
mkdir -p "$work/complete/sub" && touch "$work/complete/a.vql" "$work/complete/B.VQL" "$work/complete/c.txt"
# A program of its own beside a language list whose names hold a blank.
mkdir -p "$work/fake" && cp "$prefix/bin/calvora-cli" "$work/fake/calvora-cli"
printf 'LanguageName="Plain English"\r\nLanguageFile="English.ini"\r\nLanguageName="Deutsch"\r\nLanguageFile="Deutsch.ini"\r\n' \
  >"$work/fake/Languages.ini"
# Runs the completion function on the command line given as words, with bash-completion's
# own helpers loaded, as bash does when Tab is pressed at the end of the line.
completions_in() {
  local bin=$1
  shift
  (cd "$work/complete" && PATH="$bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_LINE=${COMP_LINE// = /=}; COMP_POINT=${#COMP_LINE}
    _calvora_cli; [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ \
    "$prefix/share/bash-completion/completions/calvora-cli" calvora-cli "$@")
}
completions() { completions_in "$prefix/bin" "$@"; }
if [ -f /usr/share/bash-completion/bash_completion ]; then
  [ "$(completions --la)" = "--language= " ] || fail "completion of --la: '$(completions --la)'"
  [ "$(completions --ver)" = "--verify --version " ] || fail "completion of --ver: '$(completions --ver)'"
  [ "$(completions --ex)" = "--explain " ] || fail "completion of --ex: '$(completions --ex)'"
  [ "$(completions --jo)" = "--jobs= " ] || fail "completion of --jo: '$(completions --jo)'"
  [ "$(completions --jobs = "")" = "$(printf '%s\n' 1 "$(nproc)" | sort -u | tr '\n' ' ')" ] ||
    fail "thread counts after --jobs=: '$(completions --jobs = "")'"
  [ "$(completions --language "")" = "Deutsch English " ] || fail "languages completed: '$(completions --language "")'"
  # bash hands --language=De over as three words, the = on its own.
  [ "$(completions --language = De)" = "Deutsch " ] || fail "--language=De completed: '$(completions --language = De)'"
  [ "$(completions --raw -f "")" = "B.VQL a.vql sub " ] || fail "files after -f: '$(completions --raw -f "")'"
  [ "$(completions --file = "")" = "B.VQL a.vql sub " ] || fail "files after --file=: '$(completions --file = "")'"
  [ -z "$(completions -- --ra)" ] || fail "completion after --: '$(completions -- --ra)'"
  [ "$(completions_in "$work/fake" --language Pl)" = 'Plain\ English ' ] ||
    fail "a name with a blank: '$(completions_in "$work/fake" --language Pl)'"
else
  echo "SKIP bash completion: bash-completion is not installed"
fi

# --- one version everywhere -------------------------------------------------------------
# The programs, the change list, the manual pages and the Debian changelog all name the
# version the build was configured with.
version=$(installed_cli --version); version=${version#calvora-cli }
[ -n "$version" ] || fail "installed calvora-cli --version printed no version"
case "$(head -n 1 "$data/ReadMe.txt")" in
  "Calvora - Version $version ("*) ;;
  *) fail "ReadMe.txt begins '$(head -n 1 "$data/ReadMe.txt")', not version $version" ;;
esac
for page in calvora calvora-cli; do
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"Calvora $version\"" || fail "$page.1 does not name version $version"
done
[ "$(zcat "$prefix/share/doc/calvora/changelog.gz" | head -n 1)" = "calvora ($version) stable; urgency=low" ] ||
  fail "the changelog does not begin with version $version"
if [ "$window" = --window ]; then
  # Answered without a window: there is no display here and no offscreen platform asked for.
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/calvora" --version 2>&1)
  [ "$got" = "calvora $version" ] || fail "calvora --version printed '$got'"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/calvora" --help >"$work/help" 2>&1 &&
    grep -q '^Usage: calvora \[FILE.vql\]' "$work/help" || fail "calvora --help: $(head -c 300 "$work/help")"
fi

# The messages of a language come from the installed data folder: German differs from
# English, matches the build tree's German, and still does after the whole tree has moved.
language_check() {
  local english german
  english=$(installed_cli 'x=' 2>&1)
  german=$(installed_cli --language Deutsch 'x=' 2>&1)
  [ "$german" != "$english" ] || fail "$1: --language Deutsch prints the English text '$english'"
  [ "$german" = "$want_german" ] || fail "$1: --language Deutsch prints '$german' instead of '$want_german'"
}
want_german=$("$build/bin/calvora-cli" --language Deutsch 'x=' 2>&1)
language_check "installed tree"
mv "$prefix" "$work/moved" && prefix=$work/moved
language_check "moved tree"

# --- the installed window --------------------------------------------------------------
# The window is closed by CALVORA_QUIT_AFTER_START as by a user, so it writes its settings.
# Started with a stored language, it must find that language in the installed list and keep
# it; a stored name the list lacks gives way to the list's default. Either way it notes the
# installed data folder as its program folder in the installation record.
settings=$XDG_CONFIG_HOME/Ostrelle/Calvora/Calvora.ini
record=$CALVORA_SHARED_DIR/Ostrelle/Calvora/Installation.ini
stored() { sed -n "s/^$1=\"\([^\"]*\)\".*/\1/p" "$2" | head -n 1; }
if [ "$window" = --window ]; then
  default_language=$(stored DefautltLanguage "$prefix/share/calvora/Languages.ini")
  [ -n "$default_language" ] || fail "the installed language list names no default language"
  data_folder=$(cd "$prefix/share/calvora" && pwd -P)/
  for case in "Deutsch Deutsch" "Nonesuch $default_language"; do
    read -r seeded want <<<"$case"
    mkdir -p "$(dirname "$settings")"
    printf 'LanguageName="%s"\r\n' "$seeded" >"$settings"
    rm -f "$record"
    (cd "$work/elsewhere" && QT_QPA_PLATFORM=offscreen CALVORA_QUIT_AFTER_START=1 \
      timeout 60 "$prefix/bin/calvora" >"$work/window.log" 2>&1)
    status=$?
    if [ "$status" != 0 ]; then
      cat "$work/window.log"
      fail "installed calvora ended with status $status"
      continue
    fi
    got=$(stored LanguageName "$settings")
    [ "$got" = "$want" ] || fail "window started with language $seeded saved '$got' instead of '$want'"
    got=$(stored InstallationDirectory "$record" 2>/dev/null)
    [ "$got" = "$data_folder" ] || fail "window's program folder is '$got' instead of $data_folder"
  done
fi

# Last, as it spoils the tree: without the installed list no German text can be found.
rm -f "$prefix/share/calvora/Languages.ini"
[ "$(installed_cli --language Deutsch 'x=')" = "$(installed_cli 'x=')" ] ||
  fail "without the installed language list, --language Deutsch still finds German texts"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree under $prefix: all checks passed"
