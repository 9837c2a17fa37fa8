// A few marked words of each kind, for po_check_test.sh.
void Words() {
    Label(N_("Play"));
    // TRANSLATORS: {0} the best score.
    Show(Fill(Tr("Best {0}"), {best}));
    Show(Fill(TrN("{0} drop", "{0} drops", n), {count}));
}
