#pragma once
// TfrConfiguraPreparacaoContasFCont: the FCont preparation of one chart and
// base year (referential chart 1), edited cell by cell; a synthetic
// account's value goes to its subordinates.

#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"


namespace zorv {

class TPLANOS_TPLA_FCONTMGR;

class TfrConfiguraPreparacaoContasFCont : public TfrConfiguraPreparacaoContas_Base {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContasFCont(QWidget *parent = nullptr);

protected:
    TDAOFactory *CriaManager() override;
    QString SelectGrade(QVariantList &params) override;
    void AbreGrade() override;
    void GravaCelula(bool contaReferencial, int conta, const QString &classificacao, int tipo,
                     const QString &texto) override;
    QStringList ContasReferenciais() override;
    QStringList Grupos() override;
    int ExcluiPreparacao() override;

private:
    TPLANOS_TPLA_FCONTMGR *FMgr = nullptr;
};

void uConfiguraPreparacaoContasFCont_Initialization();
void uConfiguraPreparacaoContasFCont_Finalization();

} // namespace zorv
