/*
 * Prepares a database, the registered screens and small helpers for tests that map an old chart of
 * accounts to the current one. SetUp writes two preparations with the same five old accounts, and
 * TearDown puts back the global values and removes the registrations it made. A test writes
 * mappings and reads them back through the database, hands a screen its parameter widgets, and
 * moves a grid to a row before reading or focusing a cell of it. ECD files are put together line
 * by line from the records the test supplies.
 */
#pragma once
// The I157 screens over the services company (chart 10, cost-centre plan 5,
// company 1): preparation 1 of chart 10 without cost-centre plan and
// preparation 2 with plan 5, each an old chart read from last year's ECD,
// participant 7, the screens registered by class name, and delivered ECD
// files written on demand into a temporary folder.
//
// Old accounts of preparation 1 (code, classification, name, kind, ECD
// group, balance):
//   100 "1"    Ativo antigo         T  1  1.000,00 D
//   101 "1.01" Caixa antigo         A  1  1.000,00 D
//   102 "1.02" Clientes antigo      A  1      0,00 D
//   103 "2.01" Fornecedores antigo  A  2    500,00 C
//   104 "1.03" Banco antigo         A  1  1.000,00 D

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "formulas/uSelecionaEmpresaValorFormula.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "sped_ecd/uConfiguraPreparacaoContasECDI157.h"
#include "sped_ecd/uConfiguraPreparacaoECDI157.h"
#include "sped_ecd/uExportacaoI157.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace zorv::test {

// Old account codes of preparation 1.
enum : int { kAtivoAntigo = 100, kCaixaAntigo = 101, kClientesAntigo = 102, kFornecedoresAntigo = 103, kBancoAntigo = 104 };
// The code of the participant that SetUp inserts with a literal 7; the two must change together.
constexpr int kParticipante = 7;

// The helpers write through conn() and take chart 10 as given, so they can be used only once SetUp
// has run. Registrations and global values outlive a test, which is why their earlier state is
// kept in members.
class I157TelasTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        // A plain QObject as parent of the data modules: resetting this one pointer takes them
        // down.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // The earlier values are saved before being replaced, because hostGlobals() is shared with
        // the other tests of the process.
        m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Ana");
        hostGlobals().WP_EMPRESA = 1;
        auto &reg = ClassRegistry::instance();
        // One class name stands for the three screens registered together. If it is already there,
        // none is registered here and TearDown leaves them alone.
        m_registrou = !reg.isRegistered(QStringLiteral("TfrConfiguraPreparacaoECDI157"));
        if (m_registrou) {
            uConfiguraPreparacaoECDI157_Initialization();
            uExportacaoI157_Initialization();
            uConfiguraPreparacaoContasECDI157_Initialization();
        }
        // Kept in a flag of its own, since this screen may be registered while the three others
        // are not, or the other way round.
        m_registrouSelecao = !reg.isRegistered(QStringLiteral("TfrSelecionaEmpresaValorFormula"));
        if (m_registrouSelecao)
            uSelecionaEmpresaValorFormula_Initialization();
        TPLANOS_TPLA_I157MGR::RegistraProcedimento();

        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (7, 'Cliente Sete', "
                                    "'12.345.678/0001-95')"));
        // 0 leaves preparation 1 without a cost-centre plan; preparation 2 gets kPlanoCC.
        preparacao(1, QStringLiteral("Plano antigo"), 0);
        preparacao(2, QStringLiteral("Plano antigo com centros"), kPlanoCC);
        // Both preparations get the same codes, so an old account is identified only by
        // preparation and code together.
        for (int prep : {1, 2}) {
            // The one account of kind 0 here; the four others have kind 1.
            contaAntiga(prep, kAtivoAntigo, "1", "Ativo antigo", 0, 1, "1000,00", "D");
            contaAntiga(prep, kCaixaAntigo, "1.01", "Caixa antigo", 1, 1, "1000,00", "D");
            contaAntiga(prep, kClientesAntigo, "1.02", "Clientes antigo", 1, 1, "0,00", "D");
            contaAntiga(prep, kFornecedoresAntigo, "2.01", "Fornecedores antigo", 1, 2, "500,00", "C");
            contaAntiga(prep, kBancoAntigo, "1.03", "Banco antigo", 1, 1, "1000,00", "D");
        }
        // Old cost centres exist for preparation 2 only, the one that has a plan for them.
        for (const auto &[code, cl] : {std::pair{1, "CC1"}, std::pair{2, "CC2"}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO CENTROS_TPCC_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPCC, "
                                     "BDCTALON, BDNOMCTA) VALUES (10, 2, ?, ?, ?)"),
                      {code, QString::fromLatin1(cl), QStringLiteral("Centro antigo %1").arg(code)});
    }
    void TearDown() override
    {
        hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        // Undoes only what this SetUp registered, in the reverse order.
        if (m_registrou) {
            uConfiguraPreparacaoContasECDI157_Finalization();
            uExportacaoI157_Finalization();
            uConfiguraPreparacaoECDI157_Finalization();
        }
        if (m_registrouSelecao)
            uSelecionaEmpresaValorFormula_Finalization();
        // The data modules go before the base fixture is taken down, the reverse of the order in
        // SetUp.
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    // Adds a preparation to chart 10. An empty file name and a cost-centre plan of 0 or less are
    // stored as null, not as an empty text or a zero.
    void preparacao(int codigo, const QString &nome, int planoCC, const QString &arquivo = QString())
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TPLANO_PADRAO_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDNOME, "
                                 "BDARQUIVO, BDCODCENTRO) VALUES (10, ?, ?, ?, ?)"),
                  {codigo, nome, arquivo.isEmpty() ? QVariant() : QVariant(arquivo),
                   planoCC > 0 ? QVariant(planoCC) : QVariant()});
    }
    // Adds one old account to a preparation. The classification goes into both BDCTALON and
    // BDCTALON_FISICO. The balance is given as text with a decimal comma and no sign; dc says
    // whether it is a debit or a credit, "D" or "C".
    void contaAntiga(int prep, int codigo, const char *cl, const char *nome, int tipo, int grupo, const char *saldo,
                     const char *dc)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPLA, "
                                 "BDCTALON, BDCTALON_FISICO, BDNOMCTA, BDTIPCTA, BDCODGRUPOCTA, BDVALOR_ORIGINAL, "
                                 "BDDEBCRE_ORIGINAL) VALUES (10, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {prep, codigo, QString::fromLatin1(cl), QString::fromLatin1(cl), QString::fromUtf8(nome), tipo,
                   grupo, R(saldo).raw(), QString::fromLatin1(dc)});
    }
    // A mapping written as the grids write it.
    void mapeia(int prep, int contaAntiga, int conta, int participante = 0)
    {
        // Goes through the manager instead of an INSERT, so the tests see the rows the program
        // itself would leave. Old and new account both belong to chart 10 here.
        TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, prep, contaAntiga, 10, conta, participante, false,
                                                    QString());
    }
    // The mapping row of an old account: "account/participant" ("-" for null).
    QString mapeamento(int prep, int contaAntiga)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODTPLA, BDCODTER FROM PLANOS_TPLA_I157 WHERE BDCODPLAPADRAOECD = 10 "
                                                "AND BDCODPLAPADRAOI157 = ? AND BDCODTPLAI157 = ? AND BDCODPLAPADRAO = 10"),
                                 {prep, contaAntiga});
        // "none" means that there is no row at all, whereas "-/-" is a row with both columns null.
        // An account 11 with participant 7 reads "11/7", and without one "11/-".
        if (!q.next())
            return QStringLiteral("none");
        auto t = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
        return t(q.value(0)) + QLatin1Char('/') + t(q.value(1));
    }

    // The parameters the preparation screen hands the mapping grid.
    struct EditsPreparacao {
        // Parent of the four edits, which Qt deletes with it. The plain pointers below, and those
        // in a list made by lista(), are good only while this structure lives.
        std::unique_ptr<QWidget> dono = std::make_unique<QWidget>();
        TEdit_Codigo_Search_QZM *edPrep = nullptr;
        TEdit_Codigo_Search_QZM *edPlano = nullptr;
        TEdit_Codigo_Search_QZM *edCentro = nullptr;
        QLineEdit *edArquivo = nullptr;
        TListaObj lista() const
        {
            // Built anew on each call from the same widgets, so it reflects values a test changes
            // in them.
            TListaObj l;
            l.AddRef(dono.get()).AddRef(edPrep).AddRef(edPlano).AddRef(edCentro).AddRef(edArquivo);
            return l;
        }
    };
    static std::unique_ptr<EditsPreparacao> edits(int prep, int planoCC)
    {
        auto e = std::make_unique<EditsPreparacao>();
        e->dono->setObjectName(QStringLiteral("frPreparacaoContasECDI157"));
        e->edPrep = new TEdit_Codigo_Search_QZM(e->dono.get());
        // Despite its name this edit holds the number of the preparation; the chart, 10, is in
        // edCODPLAPADRAO.
        e->edPrep->setObjectName(QStringLiteral("edCODPLAPADRAOECD"));
        e->edPrep->SetValorInteger(prep);
        e->edPlano = new TEdit_Codigo_Search_QZM(e->dono.get());
        e->edPlano->setObjectName(QStringLiteral("edCODPLAPADRAO"));
        // The kind of code is set before the value, here and for the cost-centre plan below.
        e->edPlano->SetTipoCodigo(tcPlanoContas);
        e->edPlano->SetValorInteger(10);
        e->edCentro = new TEdit_Codigo_Search_QZM(e->dono.get());
        e->edCentro->setObjectName(QStringLiteral("edCODCENTRO"));
        e->edCentro->SetTipoCodigo(tcPlanoCentroCustos);
        e->edCentro->SetValorInteger(planoCC);
        e->edArquivo = new QLineEdit(e->dono.get());
        // Left empty: a test that needs a file path fills it in itself.
        e->edArquivo->setObjectName(QStringLiteral("edARQUIVO"));
        return e;
    }

    // Moves the grid to the row whose field has the value; false when none.
    static bool vaiPara(TDBGrid_Padrao_QZM *grid, const char *campo, const QVariant &valor)
    {
        // Walks from the first row and stops at the first match. When nothing matches, the data
        // set is left at its end, so check the result before reading a cell.
        ClientDataSet *ds = grid->DataSet();
        for (ds->First(); !ds->EOF(); ds->Next())
            if (ds->FN(campo).AsVariant() == valor) {
                // Lets the grid handle the events of the move before the test goes on.
                ScreenDriver::processEvents();
                return true;
            }
        return false;
    }
    // The text a person reads in the cell of the current row.
    static QString celula(TDBGrid_Padrao_QZM *grid, const char *campo, TCanvasGrid *canvas = nullptr)
    {
        // Reads the row the grid is on, so it normally follows vaiPara. A canvas is needed only by
        // a test that also looks at how the cell is drawn.
        return grid->TextoCelula(grid->LinhaAtual(), grid->GetColunaPorNome(QString::fromLatin1(campo)), canvas);
    }
    // Puts the grid on a column of the current row, as a click into the cell.
    static void colunaAtual(TDBGrid_Padrao_QZM *grid, const char *campo)
    {
        // Focus first, then the column, then the pending events, so that whatever reacts to the
        // change has run on return.
        grid->setFocus();
        grid->SetSelectedIndex(grid->GetColunaPorNome(QString::fromLatin1(campo)));
        ScreenDriver::processEvents();
    }

    // A delivered ECD file in the temporary folder: the opening record, the
    // given I050/I100 lines, one balance period with the I155 lines, the
    // closing record and a signature after it.
    QString arquivoECD(const QString &nome, const QStringList &contas, const QStringList &saldos,
                       const QStringList &centros = {}, bool i100No9900 = false)
    {
        const QString caminho = m_pasta.filePath(nome);
        QFile f(caminho);
        // Truncate lets a test write the same name again with other contents. An empty path tells
        // the caller that the file could not be opened.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        // Declared after the file, so it is destroyed first and flushes into a file that is still
        // open; on return the contents are complete on disk.
        QTextStream out(&f);
        QStringList linhas{QStringLiteral("|0000|LECD|01012023|31122023|EMPRESA TESTE|12345678000195|SP||3550308|||0|1|0||0|0||N|N|0|0|1|"),
                           QStringLiteral("|0001|0|"), QStringLiteral("|I001|0|"), QStringLiteral("|I010|G|9.00|")};
        linhas << contas << centros << QStringLiteral("|I150|01122023|31122023|") << saldos
               << QStringLiteral("|I990|%1|").arg(contas.size() + centros.size() + saldos.size() + 3);
        // Adds a 9900 line that gives 0 for I100, whatever centros holds.
        if (i100No9900)
            linhas << QStringLiteral("|9900|I100|0|");
        // The + 1 counts the closing line itself. With two accounts, two balances, no centres and
        // no 9900 line there are 10 lines before it, so it says 11.
        linhas << QStringLiteral("|9999|%1|").arg(linhas.size() + 1);
        for (const QString &l : linhas)
            out << l << "\r\n";
        // Follows the closing record without the leading bar of a record, so a reader of the file
        // has to cope with text that is not one.
        out << "SBRCAAEPDR0001ASSINATURA";
        return caminho;
    }

    std::unique_ptr<QObject> m_modulos;
    // Deleted with its files when the fixture is destroyed, so each test starts with an empty
    // folder.
    QTemporaryDir m_pasta;

private:
    QString m_nomeAnterior;
    int m_empresaAnterior = 0;
    // True only if this SetUp did the registering; TearDown relies on it.
    bool m_registrou = false;
    bool m_registrouSelecao = false;
};

} // namespace zorv::test
