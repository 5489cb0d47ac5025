#pragma once
// TfrConsultaContabilizacao ("Consulta de contabilização"): the entries a
// process posted from one origin (an automatic entry, an instalment's
// payment), found through the origin's link tables. Opened by class name
// (TContabilizacaoMGR::pAbreConsultaContabilizacaoSQL) with [0] the company
// and [1] the origins (TOrigensContabilizacao). Lists date, key, accounts,
// value, history, complement and type; Enter or a double click opens the
// entry on the journal-entry screen.
//
// The framework registers it (FrameworkCadastros.h) so that any module may
// open it.

#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TConsultaGrupoDAO;

class TfrConsultaContabilizacao : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaContabilizacao(QWidget *parent = nullptr);
    ~TfrConsultaContabilizacao() override;

    void SetListaObj(const TListaObj &lista) override;
    void spAtualizarClick() override;
    void EscolheRegistro() override;
    void spEditarClick() override;

    int GetEmpresa() const { return FEmpresa; }
    const QList<TOrigemContabilizacao> &GetOrigens() const { return FOrigens; }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;

private:
    void Consulta();

    TConsultaGrupoDAO *FDAO = nullptr;
    int FEmpresa = 0;
    QList<TOrigemContabilizacao> FOrigens;
};

} // namespace zorv
