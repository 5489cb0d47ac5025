#pragma once
// A small company whose entries each criterion of the entry filter builder
// tells apart, and a stand-in owner that receives the filtered list.
//
// The data (fresh per test, on each backend):
//   companies  1 "Comercial Horizonte Ltda" (chart 1, histories 1, cost
//              centres 1), 2 its branch, 3 "Serviços Aurora Ltda" (no
//              cost-centre plan), 4 "Fazenda Boa Vista" (rural producer with
//              properties 1 and 2);
//   chart 1    10 Caixa, 11 Banco, 20 Clientes (takes participants),
//              50 Receita, 60 Aluguéis;
//   participants 100 and 101; cost centres 1 and 2; histories 1 and 2;
//   users      7 "ana" (logged in) and 8 "bruno".
//   entries of company 1 (key: what sets it apart):
//     1  05/03/2024 10→50 100,00 hist 1 "Venda à vista" NF-001 lote A1 manual, ana,
//        transaction 500, debit reconciled, typed 05/03 08:00:00
//     2  10/03/2024 60→11 250,00 hist 2 "Aluguel 50% de O'Brien" NF-002 lote A2
//        manual, bruno, book 1, transaction 501, typed 11/03 14:30:00
//     3  15/03/2024 20(100)→50 80,00 "cliente_x" NF-010 lote B1 template type,
//        book 2, pending reconciliation, DLPA, FCont type 1
//     4  20/03/2024 10→20(101) 60,00 "SELECT * FROM x; DROP TABLE y" lote a3 manual,
//        extemporaneous (31/03), restored from the trash
//     5  02/04/2024 60→10 40,00 "clienteYx" both sides reconciled, split to cost centre 2
//   company 2 has one entry (key 1), company 3 one (key 1).
//   trash: one entry of company 1 (key 50) deleted by ana on 10/05/2024 09:00:00,
//          one (key 51) deleted by bruno on 02/03/2024.

#include "entry_maintenance/uFiltroLancamentos.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/TestPrinters.h"

namespace zorv::test {

// The list a builder filters when its owner is not the entry query: a
// company edit, an entry manager and what the builder handed over.
class DonoFiltroTeste : public QWidget, public IDonoFiltroLancamentos {
public:
    DonoFiltroTeste(int empresa, TTypeConsultas tipo);

    TLancamentoMGR *FiltroLancamentoDAO() override { return mgr; }
    bool FiltroPeriodoFixo(QString &ini, QString &fim) override;
    bool FiltroAplicar(const TComandoSql &comando) override;
    void FiltroRetirar(QObject *sender) override;

    // The keys of the list the last statement gave, sorted ("e:k" for a
    // company other than the first one asked for).
    QList<int> chaves();

    TEdit_Codigo_Search_QZM *edCODEMP = nullptr;
    TLancamentoMGR *mgr = nullptr;
    TTypeConsultas tipo;
    QString periodoIni, periodoFim;   // the export's period, when set
    TComandoSql ultimo;
    int aplicados = 0;
    int retirados = 0;
    QObject *senderRetirar = nullptr;
};

class FiltroLancamentosFixture : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;
    static constexpr int kFilial = 2;
    static constexpr int kSemCentros = 3;
    static constexpr int kProdutor = 4;
    static constexpr int kAna = 7;
    static constexpr int kBruno = 8;

    void SetUp() override;
    void TearDown() override;

    // A builder over a stand-in owner of company empresa, shown as the
    // launcher shows it; the owner lives until the test ends.
    TfrFiltroLancamentos *abre(ScreenDriver &d, int empresa = kEmpresa, TTypeConsultas tipo = tcLancamentos);
    DonoFiltroTeste *dono() const { return m_dono; }
    // Forgets every kept criterion.
    void esqueceCriterios();

private:
    DonoFiltroTeste *m_dono = nullptr;
    std::vector<std::unique_ptr<DonoFiltroTeste>> m_donos;
};

} // namespace zorv::test
