#pragma once
// The register screen with an insert grid: the rows of a detail manager
// (the apportionment shares of an entry, the agencies of a bank, the lines of
// a template) listed in grGridCad under the edits of pnCadastro_Padrao,
// where one row at a time is typed through the FieldsContainer. Everything
// of TfrCadastro_Padrao_QZM holds; what differs:
//
//   - SetDAOFactory returns the detail manager, already open on the rows to
//     show; ExecutaSetDAOFActory binds it to the FieldsContainer and to the
//     grid (columns: grGridCad->AddColuna, else every field).
//   - spNovoCodigo starts down: after each saved row a new one starts. The
//     controls the rows share (the master's company and key) are usually
//     frozen (FieldsContainer->SetCongelado) so that a new row keeps them.
//   - A key control left forwards looks the key up among the manager's rows,
//     not in the table: a row with that key is loaded (unsaved changes asked
//     first); a key no row has starts a new row that keeps the typed key.
//   - Moving in the grid (click, arrows) loads the row into the edits; with
//     unsaved changes the user is asked first, and No keeps the grid where
//     it was. An untouched new row is simply dropped.
//   - Keys in the grid: Insert, and the down arrow on the last row, start a
//     new row (focus on the first edit); Delete asks and deletes the current
//     row; Enter puts the focus on the edits to change the row.
//   - First / previous / next / last move along the grid's rows.
//
// Each saved or deleted row is applied by the manager as its type says:
// tpTable writes it at once, tpMemory keeps it for the master to apply.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

namespace zorv {

class TDBGrid_Padrao_QZM;

class TfrCadastro_Padrao_Grid : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadastro_Padrao_Grid(QWidget *parent = nullptr);
    ~TfrCadastro_Padrao_Grid() override;

    // Starts a new row (FieldsContainer->Insert: unsaved changes asked
    // first); false when refused, failed or the user may not insert (the
    // Insert key then says so; the down arrow on the last row just stays).
    bool NovaLinha();
    bool Navega(TNavegacao direcao) override;
    void spNovoCodigoClick() override;
    void spOKClick() override;
    void spExcluirClick() override;
    void spUltimoRegistroClick() override;

    TDBGrid_Padrao_QZM *grGridCad = nullptr;

protected:
    void LigaDAOFactory(TDAOFactory *manager) override;
    bool BuscaChave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lets the record on screen go before the cursor moves: asks about
    // unsaved changes (false: keep them) and drops an untouched new row.
    bool liberaRegistro();
    void linhaAlterada();
    int linhaDaChave(const QVariantList &valores, const QStringList &colunas) const;

    // While the screen works the container, the cursor moves it makes
    // (posting, clearing, appending) are not the user's and load nothing.
    class SemCarga;
    int m_semCarga = 0;
};

} // namespace zorv
