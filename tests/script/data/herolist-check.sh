# The server's state after the hero screens' run: the summoned hero kept, the souls it took gone.
grep -q '"102"' "$1" || { echo "the server's state lacks the summoned hero"; exit 1; }
if grep -q '"50102"' "$1"; then echo "the server's state kept the summon's souls"; exit 1; fi
exit 0
