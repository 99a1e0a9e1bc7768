#!/usr/bin/env bash
# What the Debian package weighs: the .deb's size, its installed size, and what installing it
# pulls in on a minimal Debian system, with and without the recommended packages.
#
# The minimal system is the one debootstrap's minbase makes: every package of priority
# "required" or marked essential, with everything they depend on. apt is asked to install the
# .deb on that system (--simulate, on a status file that lists only those packages), and the
# installed sizes of the packages it would add are summed from the package lists of this machine.
# Usage: tools/package-size.sh [build/deb/toly_<version>_<arch>.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
debs=(build/deb/toly_*.deb)
deb="${1:-${debs[0]}}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "$deb: $(stat -c %s "$deb") bytes; installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
apt-cache dumpavail >"$work/available"
python3 - "$work/available" "$work/status" <<'PY'
import sys

available, status = sys.argv[1], sys.argv[2]
packages, providers = {}, {}
for stanza in open(available, encoding="utf-8", errors="replace").read().split("\n\n"):
    fields = {}
    for line in stanza.split("\n"):
        if line and not line[0].isspace() and ":" in line:
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    if fields.get("Architecture") not in ("amd64", "all", None) or "Package" not in fields:
        continue
    packages[fields["Package"]] = (fields, stanza)
    for provided in fields.get("Provides", "").split(","):
        provided = provided.strip().split(" ")[0]
        if provided:
            providers.setdefault(provided, []).append(fields["Package"])

todo = [name for name, (fields, _) in packages.items()
        if fields.get("Priority") == "required" or fields.get("Essential") == "yes"]
system = set()
while todo:
    name = todo.pop()
    if name in system:
        continue
    system.add(name)
    fields = packages[name][0]
    for field in ("Pre-Depends", "Depends"):
        for dependency in filter(None, (d.strip() for d in fields.get(field, "").split(","))):
            choices = [c.strip().split(" ")[0].split(":")[0] for c in dependency.split("|")]
            if any(choice in system for choice in choices):
                continue
            for choice in choices:
                if choice in packages:
                    todo.append(choice)
                    break
                if choice in providers:
                    todo.append(providers[choice][0])
                    break
with open(status, "w") as out:
    for name in sorted(system):
        lines = [line for line in packages[name][1].split("\n") if line]
        lines.insert(1, "Status: install ok installed")
        out.write("\n".join(lines) + "\n\n")
print(f"the minimal system: {len(system)} packages")
PY

for recommends in "" "--no-install-recommends"; do
  apt-get install --simulate $recommends -o Dir::State::status="$work/status" "./$deb" \
    >"$work/simulated" 2>&1 || { cat "$work/simulated" >&2; exit 1; }
  python3 - "$work/available" "$work/simulated" "${recommends:-with recommended packages}" <<'PY'
import sys

sizes = {}
for stanza in open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n\n"):
    fields = dict(line.split(": ", 1) for line in stanza.split("\n")
                  if line and not line[0].isspace() and ": " in line)
    if "Package" in fields and fields.get("Architecture") in ("amd64", "all"):
        sizes[fields["Package"]] = (int(fields.get("Installed-Size", 0)), int(fields.get("Size", 0)))
added = [line.split()[1] for line in open(sys.argv[2]) if line.startswith("Inst ")]
added = [name for name in added if name != "toly"]
installed = sum(sizes[name][0] for name in added)
download = sum(sizes[name][1] for name in added)
print(f"{sys.argv[3]}: {len(added)} packages pulled in, {installed} KiB installed "
      f"({installed / 1024:.1f} MiB), {download / 1048576:.1f} MiB to download")
PY
done
