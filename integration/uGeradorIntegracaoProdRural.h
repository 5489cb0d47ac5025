#pragma once
// TfrGeradorIntegracaoProdRural ("Gerador de integração do produtor
// rural"): the rural-producer formulas of the entries layout on the screen
// that opened it, kept in the twelve BDPR… columns of that screen's layout
// manager (the DAO list's [0]). Confirming writes them into the layout row
// only while it is being edited or inserted (they are saved with the
// layout); a layout only browsed is left as it is. "Excluir" empties the
// twelve formulas the same way, then clears the screen. Parameters: [0] the
// layout code edit of the opener, shown in "Gerador:". While open, the
// opener is disabled.

#include "integration/GeradorIntegracaoFormulas.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QList>
#include <QPointer>

class QLabel;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrGeradorIntegracaoProdRural : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracaoProdRural(QWidget *parent = nullptr);
    ~TfrGeradorIntegracaoProdRural() override;

    void SetListaDAO(const QList<TDAOFactory *> &lista) override;
    void SetListaObj(const TListaObj &lista) override;
    void spExcluirClick();

    // The twelve formula edits, in the order of the rural-producer columns.
    QList<TEditFormulaLayout *> EditsFormula() const { return m_formulas; }

    QLabel *lbCODIMPLANC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODIMPLANC = nullptr;
    QLabel *pnNomGerador = nullptr;
    TEditFormulaLayout *edPRCODIMOVEL = nullptr;
    TEditFormulaLayout *edPRTIPODOC = nullptr;
    TEditFormulaLayout *edPRTIPOLAN = nullptr;
    TEditFormulaLayout *edPRTIPOCTA = nullptr;
    TEditFormulaLayout *edPRCODBANC = nullptr;
    TEditFormulaLayout *edPRTIPOPART = nullptr;
    TEditFormulaLayout *edPRPART = nullptr;
    TEditFormulaLayout *edPRCPF = nullptr;
    TEditFormulaLayout *edPRTIPOPER = nullptr;
    TEditFormulaLayout *edPRTIPOCTATRANS = nullptr;
    TEditFormulaLayout *edPRCODBANCTRANS = nullptr;
    TEditFormulaLayout *edPRTIPOPERTRANS = nullptr;
    QToolButton *spExcluir = nullptr;

protected:
    bool ExecutarProcesso() override;
    void ProcessoConfirma() override;
    void FormShow() override;
    void FormClose() override;

private:
    // The layout row takes changes: it is being edited or inserted.
    bool layoutEmEdicao() const;
    void gravaColunas(bool vazias);

    QPointer<QWidget> m_dono;
    QPointer<TDAOFactory> m_layout;
    QList<TEditFormulaLayout *> m_formulas;
};

void uGeradorIntegracaoProdRural_Initialization();
void uGeradorIntegracaoProdRural_Finalization();

} // namespace zorv
