#!/bin/sh
# Runs the include-direction check on small trees of one file each: the
# allowed includes pass, and each kind of fault is caught with its own report.
#   tests/IncludeLayersTest.sh CHECKER
set -eu
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect pass|fail FILE LINE [REPORT]
expect() {
    want=$1 file=$2 text=$3 report=${4:-}
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "#pragma once" "$text" >"$tree/$file"
    if output=$("$checker" "$tree" 2>&1); then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "FAIL: $file with '$text': $got, wanted $want: $output"
        failures=$((failures + 1))
    elif [ -n "$report" ] && ! printf '%s' "$output" | grep -F -- "$report" >/dev/null; then
        echo "FAIL: $file with '$text': report '$output' lacks '$report'"
        failures=$((failures + 1))
    fi
}

expect pass platform/A.h '#include <string>'
expect pass net/A.h '#include "platform/IniFile.h"'
expect pass api/A.h '#include "session/SessionRecord.h"'
expect pass ui/platform/A.h '#include <QWidget>'
expect pass ui/pages/A.cpp '#include "ui/res/ResourceIds.h"'
expect pass ui/windows/A.cpp '#include "ui/pages/VelQuotePage.h"'
expect pass app/A.cpp '#include "ui/windows/VelDlg.h"'
expect fail session/A.h '#include "api/CounterApi.h"' 'session/A.h:2: includes api/CounterApi.h from a layer above'
expect fail net/A.cpp '#include "session/ConfigStore.h"' 'from a layer above'
expect fail ui/platform/A.cpp '#include "ui/res/DialogTemplates.h"' 'DialogTemplates.h from a layer above'
expect fail ui/kit/A.cpp '#include "ui/pages/VelFieldText.h"' 'from a layer above'
expect fail ui/pages/A.cpp '#include "ui/windows/VelDlg.h"' 'from a layer above'
expect fail ui/windows/A.cpp '#include "app/VelApp.h"' 'from a layer above'
expect fail api/A.cpp '#include <QLineEdit>' 'api/A.cpp:2: a Qt header below ui/'
expect fail platform/A.h '  #  include <QtWidgets/QWidget>' 'a Qt header below ui/'
expect fail net/A.h '#include "other/Thing.h"' 'other/Thing.h is in no layer'
expect fail misc/A.h '#include <string>' 'misc/A.h: not in a layer folder'

[ "$failures" -eq 0 ]
