#!/usr/bin/env bash
# Builds the wheel, makes it self-contained with auditwheel, installs it into a fresh venv and
# reads generated statements there with the kavlo command. The read runs a second time in a
# private mount namespace where the system's copies of every grafted library and the zone
# database are hidden, as on a machine that never installed them; both runs must agree.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=${PY:-python3}
OUT=build/wheel-check
rm -rf "$OUT"
mkdir -p "$OUT/statements"

echo "== building the wheel"
$PY -m pip wheel -q --no-build-isolation --no-deps -w "$OUT/dist" .
BUILT=$(ls "$OUT"/dist/kavlo-*.whl)
echo "== auditwheel repair"
$PY -m auditwheel repair -w "$OUT/wheelhouse" "$BUILT"
WHEEL=$(ls "$OUT"/wheelhouse/kavlo-*.whl)
$PY -m auditwheel show "$WHEEL"

echo "== installing $(basename "$WHEEL") into a fresh venv"
$PY -m venv "$OUT/venv"
"$OUT/venv/bin/python" -m pip install -q "$WHEEL"
MODULE=$("$OUT/venv/bin/python" -c "import kavlo; print(kavlo.__file__)")
ldd "$MODULE"

# The system's copies of the libraries the wheel carries (kavlo.libs/libqpdf-1a2b3c4d.so.29...).
unzip -q -o "$BUILT" -d "$OUT/unrepaired"
GRAFTED=$(ls "$(dirname "$MODULE")/kavlo.libs" | sed -E 's/-[0-9a-f]{8}\.so.*//' | sort -u)
HIDE=$(ldd "$OUT"/unrepaired/kavlo*.so | awk '$3 ~ /^\// {print $3}' | while read -r lib; do
         name=$(basename "$lib"); grep -qx "${name%%.so*}" <<<"$GRAFTED" && echo "$lib"; done || true)

# Statements from the test builders: a workbook, a locked PDF and broker trades in New York time.
$PY - "$OUT/statements" <<'PYEOF'
import pathlib, sys
sys.path.insert(0, "tests/python")
from builders import cams, hdfc_bank, ibkr
out = pathlib.Path(sys.argv[1])
(out / "Acct_Statement_XX6789_02052024.xls").write_bytes(hdfc_bank.build(hdfc_bank.Statement(hdfc_bank.sample_transactions())))
(out / "AB12345_31032025153000.pdf").write_bytes(cams.build(cams.sample_statement(), "ABCDE1234F"))
(out / "U7654321_2024.csv").write_bytes(ibkr.activity_statement())
PYEOF
echo "AB12345_* = ABCDE1234F" > "$OUT/passwords"
chmod 600 "$OUT/passwords"
READ=("$OUT/venv/bin/kavlo" parse "$OUT/statements" --passwords "$OUT/passwords" --output jsonl -j 1)

echo "== kavlo parse in the venv"
"${READ[@]}" > "$OUT/with-system.jsonl"

echo "== the same with the system's libraries and zone database hidden:"
echo "$HIDE" /usr/share/zoneinfo
mkdir -p "$OUT/empty"
unshare --mount bash -c '
  set -e
  for lib in $1; do mount --bind /dev/null "$lib"; done
  mount --bind "$2" /usr/share/zoneinfo
  ldd "$3" >&2
  shift 3
  "$@"' hide "$HIDE" "$OUT/empty" "$MODULE" "${READ[@]}" > "$OUT/hidden.jsonl"
$PY -c "import json,sys; [print(e['format'], e['validation']['overall'], len(e['data']['transactions']['transaction']), 'transactions') for e in map(json.loads, sys.stdin)]" < "$OUT/hidden.jsonl"
cmp "$OUT/with-system.jsonl" "$OUT/hidden.jsonl"
echo "== the wheel reads the same with and without the system's libraries: $WHEEL"
