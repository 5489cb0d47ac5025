#pragma once
// TfrGeradorIntegracaoCentrosCustos ("Gerador de integração de centros de
// custos"): the cost-centre sub-layouts of the entries layout on the screen
// that opened it. It edits that screen's in-memory manager (the DAO list's
// [0]): what is confirmed here stays in memory and reaches the table only
// when the entries layout is saved, and goes when it is abandoned.
// Parameters: [0] the layout code edit of the opener. While open, the
// opener is disabled.

#include "integration/GeradorIntegracaoFormulas.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QLabel;
class QLineEdit;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrGeradorIntegracaoCentrosCustos : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracaoCentrosCustos(QWidget *parent = nullptr);
    ~TfrGeradorIntegracaoCentrosCustos() override;

    void SetListaDAO(const QList<TDAOFactory *> &lista) override;
    void SetListaObj(const TListaObj &lista) override;
    // Checks the formulas first: the first invalid one keeps the focus.
    void spOKClick() override;

    // The layout whose sub-layouts are edited (0 when none).
    int CodigoLayout() const;

    QLabel *lbCODIMPLANC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODIMPLANC = nullptr;
    QLabel *pnNomGerador = nullptr;
    QLabel *lbCODIMPCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODIMPCC = nullptr;
    QLabel *lbMODELO = nullptr;
    QLineEdit *edMODELO = nullptr;
    TEditFormulaLayout *edCENTRO = nullptr;
    TEditFormulaLayout *edRATEIO = nullptr;
    TEditFormulaLayout *edVALOR = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    bool validaFormulas();

    QPointer<QWidget> m_dono;
    QPointer<TDAOFactory> m_centros;
};

void uGeradorIntegracaoCentrosCustos_Initialization();
void uGeradorIntegracaoCentrosCustos_Finalization();

} // namespace zorv
