#!/usr/bin/env bash
# Builds the simulator in Release in build-play/ (build/ belongs to the tests) and starts it
# in run/, the working directory that keeps TALVERN.DAT (the all-time records) between runs. The text viewer and the help and manual
# texts are put there fresh on every start, so that F1 and DOCS find them. Its arguments go
# to the simulator, a file they name taken in the folder it was typed in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The options that name a file, each taken against the folder the user typed it in before
# the working directory changes: a relative name becomes an absolute one, in both forms
# `--opt FILE` and `--opt=FILE`. A new option that names a file is added to this list.
path_options="--scenario --resume --log --record --replay --save-snapshot --run-file --console"
# The arguments are rebuilt at the end of the list, then the old ones shifted off.
typed_in=$PWD
count=$#
value_next=no
for argument do
    if [ "$value_next" = yes ]; then
        value_next=no
        case "$argument" in ''|/*) ;; *) argument=$typed_in/$argument ;; esac
    else
        case "$argument" in
            --*=*)
                name=${argument%%=*}
                value=${argument#*=}
                case " $path_options " in
                    *" $name "*) case "$value" in ''|/*) ;; *) argument=$name=$typed_in/$value ;; esac ;;
                esac
                ;;
            *)
                case " $path_options " in *" $argument "*) value_next=yes ;; esac
                ;;
        esac
    fi
    set -- "$@" "$argument"
done
shift "$count"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-play" -DCMAKE_BUILD_TYPE=Release -DTALVERN_TESTS=OFF -DTALVERN_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-play" -j"$(nproc)" >/dev/null
mkdir -p "$root/run"
# install replaces a file or link already there instead of writing through it.
install -m 755 "$root/build-play/PAGEVIEW.EXE" "$root/run/PAGEVIEW.EXE"
install -m 644 "$root/build-play/TALVERN.HLP" "$root/build-play/TALVERN.DOC" "$root/run/"
cd "$root/run"
exec "$root/build-play/TALVERN.001" "$@"
