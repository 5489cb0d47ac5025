// The grouped manager's paging face: the rows of a paged source (the
// on-screen ledger's) in its dataset, and a reload (the entry screen's, on
// closing) that reads them again on the same node, page and row with the
// reload events around it.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/RazaoVideo.h"
#include "platform/ui/TConsultaGrupoDAO.h"

namespace zorv::test {
namespace {

class ConsultaGrupoDAOPaginado : public EntriesTest {};

TEST_P(ConsultaGrupoDAOPaginado, ReloadKeepsNodeAndPage)
{
    for (int i = 0; i < 60; ++i) {
        Lancamento l = entry(1, QDate(2024, 1, 1).addDays(i % 20), kCaixa, kVendas, "1,00", 0);
        l.valor = Currency::fromCents(100 + i);
        mgr->Lancar(l);
    }
    std::unique_ptr<TConsultaGrupoDAO> dao(TConsultaGrupoDAO::CreateMgr(nullptr, true));
    RazaoVideoParametros p;
    p.empresas = {1};
    p.contaInicial = p.contaFinal = kCaixa;
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 1, 31);
    TRazaoVideoFonte fonte(conn(), dao->DataSet(), p);
    fonte.SetTamanhoPagina(10);
    fonte.SetPaginasMantidas(2);
    QStringList eventos;
    dao->SetonBeforeReload([&] { eventos << QStringLiteral("antes"); });
    dao->SetonAfterReload([&] { eventos << QStringLiteral("depois"); });
    dao->SetRecarga([&](bool) {
        eventos << QStringLiteral("recarga");
        fonte.Recarrega();
    });
    fonte.Seleciona(fonte.Nodos().at(0));
    fonte.Proxima();
    fonte.Proxima(); // rows 11 to 30 kept
    dao->SetRecNo(15);
    const qint64 chave = dao->FN("BDCHAVE").AsInteger();
    const QString saldo = valor(dao->FN("BDSALDO"));
    // Another entry before the window moves every balance after it.
    Lancamento antes = entry(1, QDate(2024, 1, 1), kCaixa, kVendas, "1,00", 0);
    antes.valor = D("5.00");
    mgr->Lancar(antes);
    dao->Reload(true);
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("antes"), QStringLiteral("recarga"), QStringLiteral("depois")}));
    EXPECT_EQ(dao->RecordCount(), 20);
    EXPECT_EQ(dao->GetRecNo(), 15);
    EXPECT_EQ(dao->FN("BDCHAVE").AsInteger(), chave);
    EXPECT_EQ(D(valor(dao->FN("BDSALDO")).toLatin1().constData()), D(saldo.toLatin1().constData()) + D("5.00"));
}

ZORV_ON_EACH_BACKEND(ConsultaGrupoDAOPaginado);

} // namespace
} // namespace zorv::test
