#!/usr/bin/env bash
# Sync of a big vCard book with a CardDAV server: cimtekercs-cli sync beside vdirsyncer syncing the
# same cards alone, each against a fresh Radicale on 127.0.0.1 (htpasswd, a storage folder of its
# own): the first upload, then a sync with no change. Wall time, and the peak resident memory of
# the largest process of the run (the command or the engine it runs), as GNU time tells it; the
# server's peak beside. The cards come down again into a new book and are compared with the sent
# ones: the round trip leaves every card as it was.
#
#   bench/sync_bench.sh [CARDS] [singlefile]
#
# CARDS: 10000 by default. With "singlefile" the engine alone also syncs the book file itself
# (its singlefile storage), as a user of vdirsyncer alone might. Needs build/cli/cimtekercs-cli,
# vdirsyncer, radicale, python3 and GNU time. CIMTEKERCS_BENCH_DIR: where the books go (not a tmpfs).
set -euo pipefail
cards=${1:-10000}
singlefile=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${CIMTEKERCS_CLI:-$root/build/cli/cimtekercs-cli}
work=$(mktemp -d "${CIMTEKERCS_BENCH_DIR:-${TMPDIR:-/tmp}}/cimtekercs-sync-bench-XXXXXX")
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# The book: CARDS cards with a 1.5 KiB photo and Hungarian text each, as a phone gives them.
python3 - "$cards" "$work/book.vcf" <<'PY'
import base64, random, sys
n, out = int(sys.argv[1]), sys.argv[2]
rnd = random.Random(7)
surnames = ["Kovács", "Szabó", "Tóth", "Nagy", "Horváth", "Varga", "Kiss", "Molnár", "Németh",
            "Farkas", "Balogh", "Papp", "Takács", "Juhász", "Mészáros", "Oláh", "Rácz", "Fekete"]
given = ["Árpád", "Éva", "Ödön", "Zsófia", "Gergő", "Ildikó", "Bálint", "Réka", "Ünige", "Lőrinc"]
towns = ["Budapest", "Győr", "Pécs", "Szeged", "Debrecen", "Kőszeg", "Hódmezővásárhely"]
with open(out, "w", newline="") as f:
    for i in range(n):
        s, g = rnd.choice(surnames), rnd.choice(given)
        photo = "PHOTO;ENCODING=b;TYPE=JPEG:" + base64.b64encode(rnd.randbytes(1500)).decode()
        lines = ["BEGIN:VCARD", "VERSION:3.0", f"UID:kartya-{i:06d}", f"N:{s};{g};;;",
                 f"FN:{g} {s}", f"TEL;TYPE=CELL:+36 30 {rnd.randrange(1000000, 9999999)}",
                 f"EMAIL;TYPE=HOME:kartya{i}@pelda.hu",
                 f"ADR;TYPE=HOME:;;Fő utca {i % 200 + 1}.;{rnd.choice(towns)};;{rnd.randrange(1000, 9999)};Magyarország",
                 f"NOTE:Árvíztűrő tükörfúrógép – jegyzet {i}", "CATEGORIES:Család,Barátok"]
        lines += [photo[:75]] + [" " + photo[k:k + 74] for k in range(75, len(photo), 74)]
        f.write("\r\n".join(lines + ["END:VCARD"]) + "\r\n")
PY

user=kata
password=titok-123
start_server() {  # a fresh server with an empty address book "konyv"
  local folder=$work/server-$1
  mkdir -p "$folder"
  echo "$user:$password" > "$folder/users"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  radicale --config "" --server-hosts "127.0.0.1:$port" --storage-filesystem-folder "$folder/storage" \
    --auth-type htpasswd --auth-htpasswd-filename "$folder/users" --auth-htpasswd-encryption plain \
    > "$folder/log" 2>&1 &
  server_pid=$!
  url=http://127.0.0.1:$port/$user/konyv/
  python3 - "$url" "$user" "$password" <<'PY'
import base64, sys, time, urllib.request
url, user, password = sys.argv[1:]
body = (b'<?xml version="1.0"?><D:mkcol xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">'
        b'<D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/></D:resourcetype>'
        b'</D:prop></D:set></D:mkcol>')
auth = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
for _ in range(100):
    try:
        urllib.request.urlopen(urllib.request.Request(url, body, {"Authorization": auth}, method="MKCOL"))
        break
    except urllib.error.URLError:
        time.sleep(0.1)
PY
}
stop_server() {
  echo "  server peak: $(awk '/VmHWM/ {print int($2 / 1024) " MiB"}' /proc/$server_pid/status)"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
}
timed() {  # label, command...: "label: S s, N MiB"
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || {
    echo "$label failed:"; tail -5 "$work/err"; exit 1; }
  read -r seconds kib < "$work/time"
  printf '  %-22s %8.1f s  %5d MiB  %s\n' "$label" "$seconds" $((kib / 1024)) "$(head -c 80 "$work/out")"
}

echo "$cards cards, $(($(stat -c %s "$work/book.vcf") / 1024)) KiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cimtekercs-cli sync:"
start_server cli
cp "$work/book.vcf" "$work/sent.vcf"
timed "first upload" "$cli" sync "$work/book.vcf" --url "$url" --user "$user" \
  --password-command "printf %s $password"
timed "no change" "$cli" sync "$work/book.vcf"
# The round trip: every card down into a new book, compared with the cards sent.
: > "$work/back.vcf"
timed "download (new book)" "$cli" sync "$work/back.vcf" --url "$url" --user "$user" \
  --password-command "printf %s $password"
python3 - "$work/sent.vcf" "$work/back.vcf" <<'PY'
import re, sys
def cards(path):  # by UID
    text = open(path, newline="").read()
    found = re.findall(r"BEGIN:VCARD\r?\n.*?END:VCARD\r?\n", text, re.S)
    return {re.search(r"\nUID:(.*?)\r?\n", c).group(1): c for c in found}
def lines(card):  # the content lines unfolded, in order of their text
    return sorted(l for l in re.sub(r"\r?\n[ \t]", "", card).splitlines() if l)
sent, back = cards(sys.argv[1]), cards(sys.argv[2])
same = sum(1 for uid, card in sent.items() if back.get(uid) == card)
whole = sum(1 for uid, card in sent.items() if uid in back and lines(back[uid]) == lines(card))
print(f"  round trip: {len(back)} of {len(sent)} cards back, {whole} with every line as sent, "
      f"{same} byte for byte")
PY
stop_server

echo "vdirsyncer alone, a folder of one file per card (filesystem storage):"
start_server alone
mkdir -p "$work/alone/cards" "$work/alone/status"
python3 - "$work/sent.vcf" "$work/alone/cards" <<'PY'
import re, sys
text = open(sys.argv[1], newline="").read()
for i, card in enumerate(re.findall(r"BEGIN:VCARD\r\n.*?END:VCARD\r\n", text, re.S)):
    open(f"{sys.argv[2]}/{i:06d}.vcf", "w", newline="").write(card)
PY
engine_config() {  # storage type, path
  cat > "$work/alone/config" <<CONF
[general]
status_path = "$work/alone/status"
[pair p]
a = "book"
b = "server"
collections = null
[storage book]
type = "$1"
path = "$2"
$( [ "$1" = filesystem ] && echo 'fileext = ".vcf"' )
[storage server]
type = "carddav"
url = "$url"
username = "$user"
password = "$password"
CONF
  vdirsyncer -c "$work/alone/config" discover p > /dev/null 2>&1
}
engine_config filesystem "$work/alone/cards"
timed "first upload" vdirsyncer -c "$work/alone/config" sync p
timed "no change" vdirsyncer -c "$work/alone/config" sync p
stop_server

if [ "$singlefile" = singlefile ]; then
  echo "vdirsyncer alone, the book file itself (singlefile storage):"
  start_server single
  rm -rf "$work/alone/status"; mkdir -p "$work/alone/status"
  cp "$work/sent.vcf" "$work/single.vcf"
  engine_config singlefile "$work/single.vcf"
  timed "first upload" vdirsyncer -c "$work/alone/config" sync p
  timed "no change" vdirsyncer -c "$work/alone/config" sync p
  stop_server
fi
