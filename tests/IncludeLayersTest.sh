#!/bin/sh
# Runs the include check on small trees of a file or two: the allowed
# includes pass, and each kind of fault is caught with its own report.
#   tests/IncludeLayersTest.sh CHECKER
set -eu
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect pass|fail src|sim REPORT FILE LINE [FILE LINE ...]
# Builds a tree of the files, each holding its line, and checks it as that
# kind of tree; a failing check must print REPORT (empty: any report).
expect() {
    want=$1 kind=$2 report=$3
    shift 3
    tree="$work/tree"
    rm -rf "$tree"
    what=""
    while [ $# -ge 2 ]; do
        mkdir -p "$tree/$(dirname "$1")"
        printf '%s\n' "#pragma once" "$2" >"$tree/$1"
        what="$what $1 with '$2'"
        shift 2
    done
    if output=$("$checker" "$kind" "$tree" 2>&1); then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "FAIL ($kind):$what: $got, wanted $want: $output"
        failures=$((failures + 1))
    elif [ -n "$report" ] && ! printf '%s' "$output" | grep -F -- "$report" >/dev/null; then
        echo "FAIL ($kind):$what: report '$output' lacks '$report'"
        failures=$((failures + 1))
    fi
}

expect pass src '' platform/A.h '#include <string>'
expect pass src '' net/A.h '#include "platform/IniFile.h"'
expect pass src '' api/A.h '#include "session/SessionRecord.h"'
expect pass src '' ui/platform/A.h '#include <QWidget>'
expect pass src '' ui/kit/A.cpp '#include "ui/requests/VelRequests.h"'
expect pass src '' ui/pages/A.cpp '#include "ui/res/ResourceIds.h"'
expect pass src '' ui/windows/A.cpp '#include "ui/pages/VelQuotePage.h"'
expect pass src '' app/A.cpp '#include "ui/windows/VelDlg.h"'
expect pass src '' ui/pages/A.cpp '#include "moc_A.cpp"'
expect fail src 'session/A.h:2: includes api/CounterApi.h from a layer above' session/A.h '#include "api/CounterApi.h"'
expect fail src 'from a layer above' net/A.cpp '#include "session/ConfigStore.h"'
expect fail src 'DialogTemplates.h from a layer above' ui/platform/A.cpp '#include "ui/res/DialogTemplates.h"'
expect fail src 'VelRequests.h from a layer above' ui/platform/A.cpp '#include "ui/requests/VelRequests.h"'
expect fail src 'from a layer above' ui/kit/A.cpp '#include "ui/pages/VelFieldText.h"'
expect fail src 'from a layer above' ui/pages/A.cpp '#include "ui/windows/VelDlg.h"'
expect fail src 'from a layer above' ui/windows/A.cpp '#include "app/VelApp.h"'
expect fail src 'api/A.cpp:2: a Qt header below ui/' api/A.cpp '#include <QLineEdit>'
expect fail src 'a Qt header below ui/' platform/A.h '  #  include <QtWidgets/QWidget>'
expect fail src 'other/Thing.h is in no layer' net/A.h '#include "other/Thing.h"'
expect fail src 'misc/A.h: not in a layer folder' misc/A.h '#include <string>'

expect pass sim '' market/A.h '#include "store/SqliteDb.h"'
expect pass sim '' counter/A.cpp '#include "market/Market.h"'
expect pass sim '' http/A.cpp '#include "counter/Counter.h"'
expect pass sim '' SimServer.cpp '#include "http/SimRouter.h"'
expect pass sim '' main.cpp '#include "SimServer.h"' SimServer.h '#include "http/SimRouter.h"'
expect pass sim '' counter/A.cpp '#include "B.h"' counter/B.h '#include <string>'
expect fail sim 'store/A.h:2: includes market/Market.h from a layer above' store/A.h '#include "market/Market.h"'
expect fail sim 'from a layer above' market/A.cpp '#include "counter/Counter.h"'
expect fail sim 'from a layer above' counter/A.cpp '#include "http/FormFields.h"'
expect fail sim 'from a layer above' http/A.cpp '#include "SimServer.h"' SimServer.h '#include <string>'
expect fail sim 'http/A.cpp:2: includes SimServer.h from a layer above' http/A.cpp '#include "SimServer.h"' SimServer.h '#include <string>'
expect fail sim 'from a layer above' SimServer.h '#include "main.cpp"' main.cpp '#include <string>'
expect fail sim 'misc/A.h: not in a layer folder' misc/A.h '#include <string>'

# Include loops inside one folder: two units that include each other (from
# either of their files), and a longer round.
expect fail src 'include loop: ui/pages/A -> ui/pages/B -> ui/pages/A' \
    ui/pages/A.cpp '#include "ui/pages/B.h"' ui/pages/B.cpp '#include "ui/pages/A.h"' \
    ui/pages/A.h '#include <QString>' ui/pages/B.h '#include <QString>'
expect fail sim 'include loop: market/A -> market/B -> market/C -> market/A' \
    market/A.h '#include "B.h"' market/B.cpp '#include "C.h"' market/C.cpp '#include "A.h"' \
    market/B.h '#include <string>' market/C.h '#include <string>'
expect fail sim 'include loop: counter/A -> counter/B -> counter/A' \
    counter/A.cpp '#include "B.h"' counter/B.h '#include "counter/A.h"' counter/A.h '#include <string>'
expect pass src '' ui/pages/A.cpp '#include "ui/pages/A.h"' ui/pages/A.h '#include "ui/pages/B.h"' \
    ui/pages/B.cpp '#include "ui/pages/B.h"' ui/pages/B.h '#include <QString>'

[ "$failures" -eq 0 ]
