// The migration conference centre over runs written straight into the
// tables: two companies' runs and a participant run, their entries,
// participants and inconsistencies (with and without their entry). Covers
// the status buttons, the roots and company children, the dates bound to
// the filter (boundary days included), the middle grid of each kind, the
// inconsistency texts, going to the entry, and the reviewed mark with its
// authorisation and audit lines.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/TCentralConferenciaMigracaoMGR.h"
#include "integration/uFiltroCentralConferenciaMigracao.h"
#include "integration/uMigracaoCentralConferiencia.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TControleNomeSistema.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// The same constants create the users in SetUp and answer the credential prompts in the
// reviewed-mark test, so a change here keeps both sides in step.
const QString kSenhaAdm = QStringLiteral("Senha-Adm-1");
const QString kSenhaOper = QStringLiteral("Senha-Oper-1");

// Gives each test the same rows, two users and both screens registered. A test opens the centre
// through abre, moves with SelecionaNodo and vaiParaLinha, reads the tree and grids through the
// static helpers, and checks what was stored with conferido and auditoria. Row positions, keys and
// texts expected in the tests come from povoa, so changing a row there changes expectations in
// several tests at once.
class CentralConferencia : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base goes first because the next line already needs conn().
        DbBackendTest::SetUp();
        // Must precede the data modules and CriaUsuario: neither is handed a connection, so they
        // depend on the default one.
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        // The returned codes are kept because the runs and the expected audit lines refer to the
        // user by code. The last argument separates the administrator from the ordinary user,
        // which decides who may clear a reviewed mark.
        m_adm = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdm, true);
        m_oper = TUsuarioMGR::CriaUsuario(QStringLiteral("Bia"), kSenhaOper, false);
        // The session belongs to Bia, who is no administrator, while execucao records the runs
        // under Ana. An audit line naming Ana therefore shows who performed the run, not who is
        // logged in.
        hostGlobals().WP_CODIGOUSUARIO = m_oper;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Bia");
        registra("TfrMigracaoCentralConferiencia", &uMigracaoCentralConferiencia_Initialization,
                 &uMigracaoCentralConferiencia_Finalization);
        registra("TfrFiltroCentralConferenciaMigracao", &uFiltroCentralConferenciaMigracao_Initialization,
                 &uFiltroCentralConferenciaMigracao_Finalization);
        // Comes after the users exist, since execucao writes m_adm into each run.
        povoa();
    }
    // Undoes SetUp backwards: screen classes, data modules, default connection, and the base last,
    // so the connection is still set while the finalizers run and the modules are destroyed.
    void TearDown() override
    {
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    void exec(const QString &sql, const QVariantList &p = {}) { Sql::exec(conn(), sql, p); }

    // Stores one run, identified by definition code, company and order. Plan 1 and the user m_adm
    // are fixed. The status is a QVariant so that an empty one is written as NULL, the case of a
    // run without status; the reviewed mark is the text TRUE or FALSE.
    void execucao(int codigo, int empresa, int ordem, const QVariant &status, const QDate &data,
                  const QString &conferido = QStringLiteral("FALSE"))
    {
        exec(QStringLiteral("INSERT INTO ZORV_EMP_TCONF_TLAN_MIGRACAO (BDCODPLANOONLINE, BDCODIGO, BDCODEMP, BDORDEM, "
                            "BDCODSTATUS, BDCODUSUARIO, BDDATAEXECUTADO, BDCONFERIDO) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
             {codigo, empresa, ordem, status, m_adm, data, conferido});
    }
    // Stores one entry of definition 1, company 10. The shown key is deliberately one above the
    // stored one (key 1 becomes L2), so a test can tell which of the two a text uses. The value is
    // the key times 12345678: key 2 stores 24691356, which the grid shows as 2.469,14, so the
    // column holds ten-thousandths.
    void lancamento(int ordem, qint64 chave, const QVariant &debito, const QString &debitoArq, const QString &impSaldo,
                    int status)
    {
        // The bound list follows the columns, not the parameters: status goes before impSaldo
        // here, although the function takes them the other way round.
        exec(QStringLiteral("INSERT INTO ZORV_TLAN_MIGRACAO (BDCODPLANOONLINE, BDCODIGO, BDCODEMP, BDORDEM, BDCHAVE, "
                            "BDEDITCHAVE, BDDATA, BDDEBITO, BDDEBITOARQ, BDCREDITO, BDCREDITOARQ, BDVALOR, BDCODTPHI, "
                            "BDHISTARQ, BDCOMPL, BDSTATUS, BDIMPSALDO) "
                            "VALUES (1, 1, 10, ?, ?, ?, ?, ?, ?, 20, '2.1', ?, 0, 'H7', 'Compl', ?, ?)"),
             {ordem, chave, QStringLiteral("L%1").arg(chave + 1), QDate(2025, 1, 15), debito, debitoArq,
              qint64(chave) * 12345678, status, impSaldo});
    }
    // The key is not checked against the entries, which lets povoa store inconsistencies that
    // point to no entry.
    void inconsistencia(int codigo, int empresa, int ordem, int seq, qint64 chave, const QString &texto)
    {
        exec(QStringLiteral("INSERT INTO ZORV_MIGRACAO_INCONSISTENCIAS (BDCODPLANOONLINE, BDCODIGOMIGRACAO, BDCODEMP, "
                            "BDORDEM, BDSEQ, BDCHAVE, BDINCONSISTENCIA) VALUES (1, ?, ?, ?, ?, ?, ?)"),
             {codigo, empresa, ordem, seq, chave, texto});
    }

    // Fills the tables from the outside in: companies, definitions, runs, then the details of two
    // runs. Only run 1/10/2 receives entries and only run 1/0/1 receives participants.
    void povoa()
    {
        // These names differ from the ones in TEMPRESAS_REF for companies 10 and 20, so the tree
        // shows which table it took the name from. Company 30 gets no run.
        exec(QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (10, 'Alfa antiga'), (20, 'Beta'), "
                            "(30, 'Gama')"));
        // Company 10 has two references, and the tests expect the name of the second, "Alfa
        // Comércio", in the tree.
        exec(QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP) VALUES (10, 1, 'Alfa antiga'), "
                            "(10, 2, 'Alfa Comércio'), (20, 1, 'Beta Serviços'), (30, 1, 'Gama')"));
        // Definition 1 is shown as "Outros" and definition 2 as "Prismo", by their types 1 and 0.
        // The flags of definition 1 cover TRUE, FALSE and NULL; the grid reads the last two alike,
        // as "Não".
        exec(QStringLiteral(
            "INSERT INTO ZORV_TMIGRACAO_LANCAMENTOS (BDCODPLANOONLINE, BDCODIGO, BDDESCRICAO, BDTIPO, BDIMPDIFERENCA, "
            "BDCOMPRARLANC, BDLANC_SEM_CC_NEXIL, BDIMP_CLIENTE_TOLVENA) VALUES "
            "(1, 1, 'Planilha do escritório', 1, 'TRUE', 'FALSE', NULL, 'TRUE'), "
            "(1, 2, 'Linha antiga', 0, 'FALSE', 'TRUE', 'TRUE', 'FALSE')"));
        // Company 10: runs on the period's boundary days, one before it.
        execucao(1, 10, 1, 1, QDate(2025, 3, 1));
        // The run the detail tests work on: status 2, on the last day of the period, and second in
        // company 10's list, hence row 1 in the tests.
        execucao(1, 10, 2, 2, QDate(2025, 3, 31));
        execucao(1, 10, 3, 1, QDate(2025, 2, 28));
        // Company 20: not performed, and one without status.
        execucao(1, 20, 1, 5, QDate(2025, 3, 10));
        // The only run of definition 2 and the only one with a NULL status, so it appears only
        // when the three status buttons are released.
        execucao(2, 20, 1, QVariant(), QDate(2025, 3, 11));
        // The participant run.
        execucao(1, 0, 1, 1, QDate(2025, 3, 12));

        // The three entries differ in what the middle grid must decide: a linked debit account, a
        // missing one that falls back to the file's account 9.9.9, and an opening-balance entry.
        // Their statuses 1, 2 and 3 read "Sim", "Não" and "Atualizado".
        lancamento(2, 1, 101, QStringLiteral("1.1"), QStringLiteral("FALSE"), 1);
        lancamento(2, 2, QVariant(), QStringLiteral("9.9.9"), QStringLiteral("FALSE"), 2);
        lancamento(2, 3, 101, QStringLiteral("1.1"), QStringLiteral("TRUE"), 3);
        // Keys 0 and 7 match no entry and keys 2 and 3 do, so both the plain and the prefixed
        // texts are covered.
        inconsistencia(1, 10, 2, 1, 0, QStringLiteral("Foram ignorados os lançamentos de zeramento do período."));
        inconsistencia(1, 10, 2, 2, 2, QStringLiteral("Conta 9.9.9 sem vínculo no de/para do plano de contas."));
        inconsistencia(1, 10, 2, 3, 3, QStringLiteral("Saldo divergente."));
        inconsistencia(1, 10, 2, 4, 7, QStringLiteral("Linha sem lançamento guardado."));

        // Company 0 stands for the participant run. Status 0 reads "Sucesso" and 1 reads
        // "Inconsistente", a different coding from that of the entries.
        exec(QStringLiteral("INSERT INTO ZORV_TERCEIRO_MIGRACAO (BDCODPLANOONLINE, BDCODIGO, BDCODEMP, BDORDEM, BDCODTER, "
                            "BDNOMETER, BDAPELIDOTER, BDCGCTER, BDSTATUS) VALUES "
                            "(1, 1, 0, 1, 5, 'Fulano de Tal', 'Fulano', '123', 0), "
                            "(1, 1, 0, 1, 6, 'Ciclano Ltda', 'Ciclano', '456', 1)"));
        // Attached to participant 6, the second row, so going to it from the inconsistency has to
        // find the right participant and not just the first.
        exec(QStringLiteral("INSERT INTO ZORV_TERCEIRO_INCON_MIGRACAO (BDCODPLANOONLINE, BDCODIGOMIGRACAO, BDCODEMP, "
                            "BDORDEM, BDSEQ, BDCODTER, BDINCONSISTENCIA) VALUES (1, 1, 0, 1, 1, 6, 'CNPJ inválido.')"));
    }

    // Raw pointers to the two screens; the fixture never deletes them. The centre is null if the
    // current screen was not of that type, which is why callers assert it before use.
    struct Tela {
        TfrFiltroCentralConferenciaMigracao *filtro = nullptr;
        TfrMigracaoCentralConferiencia *central = nullptr;
    };
    // Opens the filter, fills it and confirms; the centre becomes current.
    Tela abre(ScreenDriver &d, const QString &empresa, const QList<int> &marcadas, const QDate &ini, const QDate &fim)
    {
        Tela t;
        t.filtro = d.open<TfrFiltroCentralConferenciaMigracao>(QStringLiteral("TfrFiltroCentralConferenciaMigracao"));
        // Marked companies pass through this same field one at a time, so with a non-empty list
        // the loop overwrites the typed company.
        t.filtro->edCODEMP->setText(empresa);
        for (int e : marcadas) {
            t.filtro->edCODEMP->setText(QString::number(e));
            t.filtro->edCODEMP->AdicionarMultiSelecao();
        }
        // A null QDate leaves that end of the period open: the tests that pass two null dates also
        // see February's run.
        t.filtro->edDataIni->SetData(ini);
        t.filtro->edDataFim->SetData(fim);
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
        // The cast yields null when switchTo returns nothing or another kind of screen, leaving
        // the caller's assertion to stop the test.
        t.central = qobject_cast<TfrMigracaoCentralConferiencia *>(d.switchTo(QStringLiteral("TfrMigracaoCentralConferiencia")));
        return t;
    }

    static QStringList raizes(TfrMigracaoCentralConferiencia *c)
    {
        QStringList out;
        for (int i = 0; i < c->tvGrupos->topLevelItemCount(); ++i)
            out << c->tvGrupos->topLevelItem(i)->text(0);
        return out;
    }
    // Accepts a null node, as topLevelItem gives for an empty tree, and returns an empty list for
    // it.
    static QStringList filhos(QTreeWidgetItem *n)
    {
        QStringList out;
        for (int i = 0; n && i < n->childCount(); ++i)
            out << n->child(i)->text(0);
        return out;
    }
    // Looks only under the first root, which is "Empresas" whenever that root exists. Callers pass
    // the code with a trailing space, so "10 " cannot match a company 100. Returns null when no
    // child fits.
    static QTreeWidgetItem *filho(TfrMigracaoCentralConferiencia *c, const QString &prefixo)
    {
        QTreeWidgetItem *e = c->tvGrupos->topLevelItem(0);
        for (int i = 0; e && i < e->childCount(); ++i)
            if (e->child(i)->text(0).startsWith(prefixo))
                return e->child(i);
        return nullptr;
    }
    // Compares the whole text, unlike filho, because the roots have fixed captions.
    static QTreeWidgetItem *raiz(TfrMigracaoCentralConferiencia *c, const QString &texto)
    {
        for (int i = 0; i < c->tvGrupos->topLevelItemCount(); ++i)
            if (c->tvGrupos->topLevelItem(i)->text(0) == texto)
                return c->tvGrupos->topLevelItem(i);
        return nullptr;
    }
    // "codigo/empresa/ordem" of every run listed.
    static QStringList execucoes(TfrMigracaoCentralConferiencia *c)
    {
        QStringList out;
        TDAOFactory *dao = c->GetDAOFactory();
        // Walking the list moves the cursor of the screen's own DAO, so the position is saved here
        // and put back after the loop.
        const int rec = dao->GetRecNo();
        for (dao->First(); !dao->EOF(); dao->Next())
            out << QStringLiteral("%1/%2/%3")
                       .arg(dao->FN("BDCODIGO").AsInteger())
                       .arg(dao->FN("BDCODEMP").AsInteger())
                       .arg(dao->FN("BDORDEM").AsInteger());
        // With no current record there is no position to return to, so an empty list is left
        // alone.
        if (rec > 0)
            dao->SetRecNo(rec);
        return out;
    }
    // Returns the texts as the grid displays them, after its formatting and translations, not the
    // stored values. An unknown field gives a negative column and thus an empty list, so the
    // comparison fails without reading a wrong cell.
    static QStringList coluna(TDBGrid_Padrao_QZM *g, const QString &campo)
    {
        QStringList out;
        const int col = g->GetColunaPorNome(campo);
        for (int r = 0; col >= 0 && r < g->model()->rowCount(); ++r)
            out << g->TextoCelula(r, col);
        return out;
    }
    // Moves by setting the current index instead of clicking, so no cell action such as the
    // reviewed mark is set off. Pending events are processed so that the details of the new row
    // are there when the test reads them.
    static void vaiParaLinha(TfrMigracaoCentralConferiencia *c, int linha)
    {
        c->grGrid->setCurrentIndex(c->grGrid->model()->index(linha, 2));
        ScreenDriver::processEvents();
    }
    // Sends a real mouse event to the middle of the cell, through the viewport, because Qt item
    // views receive their mouse input there. This exercises the grid's own click handling instead
    // of calling a screen method directly.
    static void clicaCelula(TDBGrid_Padrao_QZM *g, int linha, const QString &campo, bool duplo = false)
    {
        const QModelIndex idx = g->model()->index(linha, g->GetColunaPorNome(campo));
        const QPoint p = g->visualRect(idx).center();
        if (duplo)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        ScreenDriver::processEvents();
    }
    // Reads the mark from the table and not from the grid, so a test sees what was saved. NULL
    // comes back as an empty string.
    QString conferido(int codigo, int empresa, int ordem)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDCONFERIDO FROM ZORV_EMP_TCONF_TLAN_MIGRACAO WHERE "
                                                  "BDCODPLANOONLINE = 1 AND BDCODIGO = ? AND BDCODEMP = ? AND BDORDEM = ?"),
                           {codigo, empresa, ordem})
            .toString();
    }
    // Returns the audit records of the entry table, oldest first, each split into its lines, so
    // index 0 is the first flip. It also checks that every record carries the alteration action,
    // including the one whose text begins with "Inclusão".
    std::vector<QStringList> auditoria()
    {
        std::vector<QStringList> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO, BDACAO, BDCODEMP FROM ZORV_LOG_EVENT WHERE "
                                                        "BDTABELA = 'ZORV_TLAN_MIGRACAO' ORDER BY BDCODIGO"));
        while (q.next()) {
            EXPECT_EQ(q.value(1).toInt(), int(TAcaoLog::Alteracao));
            out.push_back(q.value(0).toString().split(QLatin1Char('\n')));
        }
        return out;
    }

    int m_adm = 0;
    int m_oper = 0;

private:
    // Registers a screen class only if the registry lacks it and keeps its finalizer only in that
    // case. A class registered elsewhere is therefore not removed by TearDown.
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    std::unique_ptr<QObject> m_modulos;
    // Finalizers of the classes this test registered itself, run from last to first.
    std::vector<void (*)()> m_finais;
};

// Checks the filter by itself first, then confirms a second one and goes through the tree from the
// roots to company 10 and company 20, comparing rows, translated cells and status images.
TEST_P(CentralConferencia, FiltroAbreACentralComRaizesEmpresasEColunas)
{
    ScreenDriver d;
    auto *f = d.open<TfrFiltroCentralConferenciaMigracao>(QStringLiteral("TfrFiltroCentralConferenciaMigracao"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Central de conferência migrações"));
    EXPECT_TRUE(f->edCODEMP->MultiSelecao());
    EXPECT_EQ(f->edCODEMP->toolTip(), QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    EXPECT_EQ(f->lbDataIni->text(), QStringLiteral("Data inicial:"));
    EXPECT_EQ(f->lbDataFim->text(), QStringLiteral("Data final:"));
    EXPECT_FALSE(f->spConfigBaixaTarefa->isVisible());
    // Closes the filter used for the captions, since abre opens its own.
    d.closeScreen();

    // No company typed: every company other than 0 that ran in the period.
    auto t = abre(d, QString(), {}, QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_NE(t.central, nullptr);
    auto *c = t.central;
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Central de conferência migrações"));
    EXPECT_EQ(raizes(c), (QStringList{QStringLiteral("Empresas"), QStringLiteral("Participantes")}));
    // Company 30 has no run and is missing; company 0 is not listed here either, as its run
    // belongs under "Participantes".
    EXPECT_EQ(filhos(c->tvGrupos->topLevelItem(0)),
              (QStringList{QStringLiteral("10 - Alfa Comércio"), QStringLiteral("20 - Beta Serviços")}));
    EXPECT_EQ(c->tbBarraConsulta->Hint(c->spQualificado), QStringLiteral("Sucesso"));
    EXPECT_EQ(c->tbBarraConsulta->Hint(c->spPendente), QStringLiteral("Inconsistênte"));
    EXPECT_EQ(c->tbBarraConsulta->Hint(c->spNaoQualificado), QStringLiteral("Processo não realizado"));
    EXPECT_EQ(c->lbLegendaSucesso->text(), QStringLiteral("Processo realizado com sucesso"));
    EXPECT_EQ(c->lbLegendaInconsistencia->text(), QStringLiteral("Processo realizado com inconsistência"));
    EXPECT_EQ(c->lbLegendaNaoRealizado->text(), QStringLiteral("Processo não realizado"));
    const int ultima = c->grGrid->ColunaCount() - 1;
    // The caption ends with the system's name, so the expected text is built at run time.
    EXPECT_EQ(c->grGrid->Coluna(ultima).Caption,
              QStringLiteral("Importar lançamentos que possuem centro de custo no Prismo Zorvanta sem utilizar "
                             "centro de custo no ") +
                  TControleNomeSistema::getNomeSistema());
    EXPECT_EQ(c->grIncon->Coluna(0).Width, 1500);
    EXPECT_FALSE(c->spExcluir->isVisible());

    // Company 10 in March: both boundary days in, February's run out.
    c->SelecionaNodo(filho(c, QStringLiteral("10 ")));
    EXPECT_EQ(execucoes(c), (QStringList{QStringLiteral("1/10/1"), QStringLiteral("1/10/2")}));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDDATAEXECUTADO")),
              (QStringList{QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")}));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDTIPO")), (QStringList{QStringLiteral("Outros"), QStringLiteral("Outros")}));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDNOMUSU")), (QStringList{QStringLiteral("Ana"), QStringLiteral("Ana")}));
    // Four flags of definition 1 in turn: TRUE, FALSE, NULL and TRUE.
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDIMPDIFERENCA")).value(0), QStringLiteral("Sim"));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDCOMPRARLANC")).value(0), QStringLiteral("Não"));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDLANC_SEM_CC_NEXIL")).value(0), QStringLiteral("Não"));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDIMP_CLIENTE_TOLVENA")).value(0), QStringLiteral("Sim"));
    const int status = c->grGrid->GetColunaPorNome(QStringLiteral("BDCODSTATUS"));
    const int conf = c->grGrid->GetColunaPorNome(QStringLiteral("BDCONFERIDO"));
    // Each status has its image: 1 qualified, 2 pending, and 5 not qualified, checked below with
    // company 20. The reviewed column uses iOk13_d while the mark is off and iOk13_Green once it
    // is on.
    EXPECT_EQ(c->grGrid->ImagemCelula(0, status), int(TfrMigracaoCentralConferiencia::iQualificado14));
    EXPECT_EQ(c->grGrid->ImagemCelula(1, status), int(TfrMigracaoCentralConferiencia::iPendente14));
    EXPECT_EQ(c->grGrid->ImagemCelula(0, conf), int(TfrMigracaoCentralConferiencia::iOk13_d));

    // Company 20: the run not performed (the one without status is not listed).
    c->SelecionaNodo(filho(c, QStringLiteral("20 ")));
    EXPECT_EQ(execucoes(c), QStringList{QStringLiteral("1/20/1")});
    EXPECT_EQ(c->grGrid->ImagemCelula(0, status), int(TfrMigracaoCentralConferiencia::iNaoQualificado14));
    d.screenshot(QStringLiteral("central_conferencia_migracoes"), c);
}

// The status buttons narrow the runs in the order 1, 2, 5; all released
// lists only the runs without a status. The tree stays on its node.
TEST_P(CentralConferencia, BotoesDeStatus)
{
    // A new filter has the three statuses on. The codes stay in the order 1, 2, 5 whichever is
    // taken out.
    FiltroCentralMigracao f;
    EXPECT_EQ(TCentralConferenciaMigracaoMGR::CondicaoStatus(f), QStringLiteral(" AND (TC.BDCODSTATUS IN (1, 2, 5)) "));
    f.inconsistente = false;
    EXPECT_EQ(TCentralConferenciaMigracaoMGR::CondicaoStatus(f), QStringLiteral(" AND (TC.BDCODSTATUS IN (1, 5)) "));
    // The inconsistent flag is already off, so this leaves none on. The condition then becomes IS
    // NULL, as an IN list would have nothing in it; NULL never matches IN either, so the two kinds
    // of condition never list the same run.
    f.sucesso = f.naoRealizado = false;
    EXPECT_EQ(TCentralConferenciaMigracaoMGR::CondicaoStatus(f), QStringLiteral(" AND (TC.BDCODSTATUS IS NULL) "));

    ScreenDriver d;
    auto *c = abre(d, QString(), {}, QDate(), QDate()).central;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->spQualificado->isChecked() && c->spPendente->isChecked() && c->spNaoQualificado->isChecked());
    c->SelecionaNodo(filho(c, QStringLiteral("20 ")));
    EXPECT_EQ(execucoes(c), (QStringList{QStringLiteral("1/20/1")}));

    // The buttons are toggles. Releasing this one removes status 5, the status of the only run
    // listed for company 20, so the list empties while the node stays selected.
    d.click(QStringLiteral("spNaoQualificado"));
    EXPECT_EQ(c->NodoSelecionado()->text(0), QStringLiteral("20 - Beta Serviços"));
    EXPECT_TRUE(execucoes(c).isEmpty());
    // After these two clicks no status is left on, the condition turns to IS NULL, and run 2/20/1
    // takes the place of 1/20/1.
    d.click(QStringLiteral("spQualificado"));
    d.click(QStringLiteral("spPendente"));
    EXPECT_EQ(execucoes(c), (QStringList{QStringLiteral("2/20/1")}));
    // A run without status shows as concluded; its definition is the older line's.
    EXPECT_EQ(c->grGrid->ImagemCelula(0, c->grGrid->GetColunaPorNome(QStringLiteral("BDCODSTATUS"))),
              int(TfrMigracaoCentralConferiencia::iQualificado14));
    EXPECT_EQ(coluna(c->grGrid, QStringLiteral("BDTIPO")), QStringList{QStringLiteral("Prismo")});

    c->SelecionaNodo(filho(c, QStringLiteral("10 ")));
    // All three runs of company 10 have a status, so none appears in this mode.
    EXPECT_TRUE(execucoes(c).isEmpty());
    // Pressing one button again goes back to the IN list, now with status 2 alone.
    d.click(QStringLiteral("spPendente"));
    EXPECT_EQ(execucoes(c), (QStringList{QStringLiteral("1/10/2")}));
}

// The filter's companies: one typed, several marked, one that never ran
// (a root without its child), and a period with no company run at all.
TEST_P(CentralConferencia, EmpresasDoFiltroERaizes)
{
    ScreenDriver d;
    // Company 30 is marked as well but has no run, so it adds no child.
    auto *c = abre(d, QString(), {20, 30}, QDate(), QDate()).central;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(filhos(c->tvGrupos->topLevelItem(0)), QStringList{QStringLiteral("20 - Beta Serviços")});
    d.closeScreen();

    c = abre(d, QStringLiteral("30"), {}, QDate(), QDate()).central;
    ASSERT_NE(c, nullptr);
    // Choosing a company without runs empties the company root but keeps it, and the participant
    // root is not affected by the company chosen.
    EXPECT_EQ(raizes(c), (QStringList{QStringLiteral("Empresas"), QStringLiteral("Participantes")}));
    EXPECT_TRUE(filhos(c->tvGrupos->topLevelItem(0)).isEmpty());
    d.closeScreen();

    // Only the participant run falls on 12 March.
    c = abre(d, QString(), {}, QDate(2025, 3, 12), QDate(2025, 3, 12)).central;
    // Start and end are the same day, and that day still counts. No company ran on it, so here the
    // company root itself is missing.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(raizes(c), QStringList{QStringLiteral("Participantes")});
    // No node was selected by the test: opening the centre already lists the runs of its first
    // root.
    EXPECT_EQ(execucoes(c), QStringList{QStringLiteral("1/0/1")});
    d.closeScreen();

    // From 31 March with no end, only run 1/10/2 remains; the participant run of the 12th is
    // before the start.
    c = abre(d, QString(), {}, QDate(2025, 3, 31), QDate()).central;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(raizes(c), QStringList{QStringLiteral("Empresas")});
}

// The middle grid and the inconsistencies: entries of a company run with
// their display rules and prefixed inconsistencies; a double click goes to
// the entry; the hint of the long texts; participants of the participant run.
TEST_P(CentralConferencia, LancamentosParticipantesEInconsistencias)
{
    ScreenDriver d;
    auto *c = abre(d, QString(), {}, QDate(), QDate()).central;
    ASSERT_NE(c, nullptr);
    c->SelecionaNodo(filho(c, QStringLiteral("10 ")));
    ASSERT_EQ(execucoes(c), (QStringList{QStringLiteral("1/10/1"), QStringLiteral("1/10/2"), QStringLiteral("1/10/3")}));
    // Row 1 is run 1/10/2, the only one with entries.
    vaiParaLinha(c, 1);

    auto *g = c->grGridAggregate;
    EXPECT_EQ(g->Coluna(0).Caption, QStringLiteral("Chave"));
    EXPECT_EQ(coluna(g, QStringLiteral("BDEDITCHAVE")), (QStringList{QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4")}));
    // The second entry has no linked account, so the account text from the file is shown in its
    // place.
    EXPECT_EQ(coluna(g, QStringLiteral("BDDEBITO")), (QStringList{QStringLiteral("101"), QStringLiteral("9.9.9"), QStringLiteral("101")}));
    EXPECT_EQ(coluna(g, QStringLiteral("BDCREDITO")).value(0), QStringLiteral("20"));
    // The entry stores history code 0 and the file text H7, and the column falls back to the text.
    EXPECT_EQ(coluna(g, QStringLiteral("BDCODTPHI")).value(0), QStringLiteral("H7"));
    // Key 2 stores 24691356, that is 2469.1356, rounded to two decimals.
    EXPECT_EQ(coluna(g, QStringLiteral("BDVALOR")).value(1), QStringLiteral("2.469,14"));
    EXPECT_EQ(coluna(g, QStringLiteral("BDSTATUS")), (QStringList{QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Atualizado")}));
    EXPECT_EQ(coluna(g, QStringLiteral("BDDATA")).value(0), QStringLiteral("15/01/2025"));

    // An inconsistency whose key finds an entry gets a prefix and the import key at the end. An
    // ordinary entry is named by its stored key (2, with import key L3), an opening-balance entry
    // by its shown key (L4). Keys 0 and 7 find nothing, so those texts stay as stored.
    EXPECT_EQ(coluna(c->grIncon, QStringLiteral("BDINCONSISTENCIA")),
              (QStringList{QStringLiteral("Foram ignorados os lançamentos de zeramento do período."),
                           QStringLiteral("Lançamento 2: Conta 9.9.9 sem vínculo no de/para do plano de contas. "
                                          "Chave importação: L3"),
                           QStringLiteral("Lançamento de implantação de saldos L4: Saldo divergente. Chave importação: L4"),
                           QStringLiteral("Linha sem lançamento guardado.")}));

    // The older line's kind names the entry as the older line knew it.
    EXPECT_EQ(TCentralConferenciaMigracaoMGR::TextoInconsistencia(QStringLiteral("X."), true, 9, QStringLiteral("E9"), false, 0),
              QStringLiteral("Lançamento 9 do Prismo Zorvanta: X. Chave importação: E9"));
    // With a kind of 7 in place of 0 the prefix is dropped, but the import key is still added.
    EXPECT_EQ(TCentralConferenciaMigracaoMGR::TextoInconsistencia(QStringLiteral("X."), true, 9, QStringLiteral("E9"), false, 7),
              QStringLiteral("X. Chave importação: E9"));

    // Going to the entry of the second inconsistency.
    clicaCelula(c->grIncon, 1, QStringLiteral("BDINCONSISTENCIA"), true);
    // The second inconsistency has key 2, and that entry is also in the second row of the middle
    // grid.
    EXPECT_EQ(g->LinhaAtual(), 1);
    // Checks the DAO as well as the grid, since the two positions have to move together.
    EXPECT_EQ(c->DAOAggregate()->FN("BDCHAVE").AsInteger(), 2);

    // The hint shows the whole of the long texts only.
    const QPoint p0 = c->grIncon->visualRect(c->grIncon->model()->index(0, 0)).center();
    const QPoint p1 = c->grIncon->visualRect(c->grIncon->model()->index(1, 0)).center();
    // The method takes a point and returns the hint, empty when there is none, so the test needs
    // no real tooltip.
    EXPECT_EQ(c->grInconMouseMove(p0), QStringLiteral("Foram ignorados os lançamentos de zeramento do período."));
    EXPECT_TRUE(c->grInconMouseMove(p1).isEmpty());

    // The participant run: participants in the middle grid.
    c->SelecionaNodo(raiz(c, QStringLiteral("Participantes")));
    EXPECT_EQ(execucoes(c), QStringList{QStringLiteral("1/0/1")});
    // The same grid object now carries other columns, so column positions from the entries no
    // longer apply; coluna looks them up by name on each call.
    EXPECT_EQ(g->Coluna(0).Caption, QStringLiteral("Participante"));
    EXPECT_EQ(coluna(g, QStringLiteral("BDNOMETER")), (QStringList{QStringLiteral("Fulano de Tal"), QStringLiteral("Ciclano Ltda")}));
    EXPECT_EQ(coluna(g, QStringLiteral("BDCGCTER")), (QStringList{QStringLiteral("123"), QStringLiteral("456")}));
    EXPECT_EQ(coluna(g, QStringLiteral("BDSTATUS")), (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Inconsistente")}));
    // Participant inconsistencies are shown as stored, without prefix or import key.
    EXPECT_EQ(coluna(c->grIncon, QStringLiteral("BDINCONSISTENCIA")), QStringList{QStringLiteral("CNPJ inválido.")});
    clicaCelula(c->grIncon, 0, QStringLiteral("BDINCONSISTENCIA"), true);
    // Participant 6 is in the second row, so the double click really moved the position.
    EXPECT_EQ(c->DAOAggregate()->FN("BDCODTER").AsInteger(), 6);
}

// Marking is free; clearing asks for an authorisation and needs an
// administrator (a non-administrator leaves it as it is, silently). Each
// flip leaves one audit record with the exact lines, and the node stays.
TEST_P(CentralConferencia, ConferidoComAutorizacaoEAuditoria)
{
    ScreenDriver d;
    auto *c = abre(d, QString(), {}, QDate(), QDate()).central;
    ASSERT_NE(c, nullptr);
    c->SelecionaNodo(filho(c, QStringLiteral("10 ")));
    vaiParaLinha(c, 1);
    const int conf = c->grGrid->GetColunaPorNome(QStringLiteral("BDCONFERIDO"));

    clicaCelula(c->grGrid, 1, QStringLiteral("BDCONFERIDO"));
    EXPECT_EQ(conferido(1, 10, 2), QStringLiteral("TRUE"));
    // The neighbouring run of the same company must stay untouched.
    EXPECT_EQ(conferido(1, 10, 1), QStringLiteral("FALSE"));
    // The node and the row are checked after the flip because the following clicks rely on still
    // being on the same run.
    EXPECT_EQ(c->NodoSelecionado()->text(0), QStringLiteral("10 - Alfa Comércio"));
    EXPECT_EQ(c->grGrid->LinhaAtual(), 1);
    EXPECT_EQ(c->grGrid->ImagemCelula(1, conf), int(TfrMigracaoCentralConferiencia::iOk13_Green));
    // Setting the mark asked for no credentials.
    EXPECT_TRUE(d.dialogs().prompts().empty());
    {
        const auto a = auditoria();
        ASSERT_EQ(a.size(), 1u);
        // Ana is named as the one who performed the run, although Bia made the click.
        EXPECT_EQ(a[0], (QStringList{QStringLiteral("Inclusão no status \"Conferido\"."),
                                     QStringLiteral("Migração código: 1"),
                                     QStringLiteral("Usuário: %1 - Ana").arg(m_adm),
                                     QStringLiteral("Realizado em: 31/03/2025"),
                                     QStringLiteral("Descrição: Planilha do escritório"),
                                     QStringLiteral("Sistema: Outros"),
                                     QStringLiteral("Conferido: Sim")}));
    }

    // A non-administrator identifies: nothing changes, nothing is said.
    d.dialogs().answerCredentials(QStringLiteral("Bia"), kSenhaOper);
    // The answer is queued before the click because the prompt comes up while the click is being
    // handled.
    clicaCelula(c->grGrid, 1, QStringLiteral("BDCONFERIDO"));
    EXPECT_EQ(conferido(1, 10, 2), QStringLiteral("TRUE"));
    // A refused clearing leaves no audit record.
    EXPECT_EQ(auditoria().size(), 1u);
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // The administrator authorises the clearing.
    d.dialogs().answerCredentials(QStringLiteral("ana"), kSenhaAdm);
    // The name was given as "ana" and still identifies the user; the audit line below carries the
    // registered spelling, "Ana".
    clicaCelula(c->grGrid, 1, QStringLiteral("BDCONFERIDO"));
    EXPECT_EQ(conferido(1, 10, 2), QStringLiteral("FALSE"));
    EXPECT_EQ(c->grGrid->ImagemCelula(1, conf), int(TfrMigracaoCentralConferiencia::iOk13_d));
    {
        const auto a = auditoria();
        ASSERT_EQ(a.size(), 2u);
        // The comparison is exact to the blank: lines after the title start with a space, except
        // "De: " and "Para: ", which end with one. The old value stands under the first and the
        // new one under the second.
        EXPECT_EQ(a[1], (QStringList{QStringLiteral("Alteração no status \"Conferido\"."),
                                     QStringLiteral(" Migração código: 1"),
                                     QStringLiteral(" Usuário: %1 - Ana").arg(m_adm),
                                     QStringLiteral(" Realizado em: 31/03/2025"),
                                     QStringLiteral(" Descrição: Planilha do escritório"),
                                     QStringLiteral(" Sistema: Outros"),
                                     QStringLiteral("De: "),
                                     QStringLiteral(" Conferido: Sim"),
                                     QStringLiteral("Para: "),
                                     QStringLiteral(" Conferido: Não"),
                                     QStringLiteral(" Autorizado por: Ana")}));
    }
    // One prompt for the refused clearing and one for the authorised one; the marking added none.
    EXPECT_EQ(d.dialogs().prompts().size(), 2u);

    // An empty mark counts as not reviewed: the click sets it.
    exec(QStringLiteral("UPDATE ZORV_EMP_TCONF_TLAN_MIGRACAO SET BDCONFERIDO = NULL WHERE BDCODEMP = 10 AND BDORDEM = 1"));
    // The UPDATE went past the screen, so the list must be reloaded before the click can see the
    // NULL. The node and row are then chosen again.
    c->spAtualizarClick();
    c->SelecionaNodo(filho(c, QStringLiteral("10 ")));
    vaiParaLinha(c, 0);
    clicaCelula(c->grGrid, 0, QStringLiteral("BDCONFERIDO"));
    EXPECT_EQ(conferido(1, 10, 1), QStringLiteral("TRUE"));
    // Setting the mark from NULL is audited like any other flip.
    EXPECT_EQ(auditoria().size(), 3u);
}

// The search key of a node: root first, joined by " - ".
TEST(CentralConferenciaChave, ChaveDoNo)
{
    // The root lives on the stack and owns the child made with new, as Qt tree items delete their
    // children, so nothing has to be freed here.
    QTreeWidgetItem raiz(QStringList{QStringLiteral("Empresas")});
    auto *filho = new QTreeWidgetItem(&raiz, QStringList{QStringLiteral("10 - Alfa")});
    // Without a node the key is the given text alone; each ancestor is otherwise put in front, the
    // root outermost.
    EXPECT_EQ(TConsultaGrupoDAO_Migracao::GetChaveFindNode(QStringLiteral("X"), nullptr), QStringLiteral("X"));
    EXPECT_EQ(TConsultaGrupoDAO_Migracao::GetChaveFindNode(QStringLiteral("X"), &raiz), QStringLiteral("Empresas - X"));
    EXPECT_EQ(TConsultaGrupoDAO_Migracao::GetChaveFindNode(QStringLiteral("X"), filho),
              QStringLiteral("Empresas - 10 - Alfa - X"));
}

// The TEST_P cases run only through this instantiation. ChaveDoNo is a plain TEST, needs no
// database and runs once.
ZORV_ON_EACH_BACKEND(CentralConferencia);

} // namespace
} // namespace zorv::test
