#pragma once
// TfrConfiguraPreparacaoContasSped: the SPED preparation of one chart and
// base year (referential chart 1 up to 2011, 2 from 2012), edited cell by
// cell; a title or "C" account's value goes to its subordinates.

#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"


namespace zorv {

class TPLANOS_TPLA_SPEDMGR;

class TfrConfiguraPreparacaoContasSped : public TfrConfiguraPreparacaoContas_Base {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContasSped(QWidget *parent = nullptr);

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
    TPLANOS_TPLA_SPEDMGR *FMgr = nullptr;
};

void uConfiguraPreparacaoContasSped_Initialization();
void uConfiguraPreparacaoContasSped_Finalization();

} // namespace zorv
