// The spreadsheet layout base over a real table: a field list with a nested
// path and a freeing entry, the menu offering exactly the fields no column
// holds, 26 columns, the assignments saved and loaded with the layout's row
// and counted as unsaved changes, and samples previewed from a ";" file and
// from an .xlsx.

#include "CadastroFixture.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/report/ReportExports.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrCadastro_Padrao_Planilha_QZM.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace zorv;
using namespace zorv::test;

namespace {

// Columns A … Z of the entry-import layout table, fed by a list of our own
// whose values start at 1.
class CadPlanilha_Tela : public TfrCadastro_Padrao_Planilha_QZM {
public:
    explicit CadPlanilha_Tela(QWidget *parent = nullptr) : TfrCadastro_Padrao_Planilha_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Layout de teste"));
        auto *form = new QFormLayout(pnCadastro_Padrao);
        edCodigo = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
        edCodigo->setObjectName(QStringLiteral("edCodigo"));
        edCodigo->SetTypeCodeZorvantA(tcNenhum);
        edCodigo->SetAceitaRetornoNulo(true);
        edModelo = new QLineEdit(pnCadastro_Padrao);
        edModelo->setObjectName(QStringLiteral("edModelo"));
        edArquivo = new TEdit_Diretorio_Padrao_QZM(pnCadastro_Padrao);
        edArquivo->setObjectName(QStringLiteral("edArquivo"));
        edArquivo->SetTipo(todAbrirArquivo);
        edArquivo->setValidar(false);
        form->addRow(QStringLiteral("Código:"), edCodigo);
        form->addRow(QStringLiteral("Modelo:"), edModelo);
        form->addRow(QStringLiteral("Arquivo:"), edArquivo);
        // Columns are numbered from 0, so 26 of them run from A at 0 to Z at 25.
        setNumeroColunas(26);
        // Tells the base which inputs hold the layout's code and the sample file; filling the
        // second one is what loads the preview.
        setEditsPlanilha(edCodigo, edArquivo);
    }

    TEdit_Codigo_Search_ZorvantA *edCodigo = nullptr;
    QLineEdit *edModelo = nullptr;
    TEdit_Diretorio_Padrao_QZM *edArquivo = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override
    {
        auto *mgr = TZORV_TCONFIG_IMP_LANC_PLANMGR::CreateMgrFirst0(this, true);
        // Values count up from the last argument: Débito is 1, Crédito 2, Valor 3 and Limpar 4.
        // The bar nests a field, so the first two share the branch Conta. Limpar frees a column,
        // which then holds 0 and not 4.
        setDAOS(mgr, nullptr,
                {QStringLiteral("Conta|Débito"), QStringLiteral("Conta|Crédito"), QStringLiteral("Valor"),
                 QStringLiteral("Limpar")},
                1);
        FieldsContainer->Add(edCodigo, QStringLiteral("BDCODIMPLANC"), ltInteger, true);
        FieldsContainer->Add(edModelo, QStringLiteral("BDMODELO"), ltString);
        FieldsContainer->Add(edArquivo, QStringLiteral("BDARQUIVO"), ltString);
        LigaColunasPlanilha();
        return mgr;
    }
    QString CampoDaColuna(int coluna) const override { return ColunaLayoutPlanilha(coluna); }
};

// Assigns a field to a column the way the menu does. False means the field was not offered; true
// means its action was triggered, not that the column changed, so callers check OpcaoDaColuna as
// well.
bool cadPlanilha_Escolhe(CadPlanilha_Tela *t, int coluna, const QString &campo)
{
    // Emitting the header's signal stands in for a mouse click on the title and opens the menu for
    // that column.
    emit t->grGridCad->horizontalHeader()->sectionClicked(coluna);
    ScreenDriver::processEvents();
    QAction *a = t->AcaoDaOpcao(t->ValorDoCampo(campo));
    if (!a) {
        // The menu is still open at this point and would otherwise stay up into the next step.
        t->pmGrid->hide();
        return false;
    }
    a->trigger();
    ScreenDriver::processEvents();
    return true;
}

// Lists the top level of the menu as it was last built, marking branches with a closing angle
// bracket: Conta with its fields beneath becomes Conta>, while Valor stays as it is.
QStringList cadPlanilha_Ramos(CadPlanilha_Tela *t)
{
    QStringList r;
    for (QAction *a : t->pmGrid->actions())
        r << (a->menu() ? a->text() + QLatin1Char('>') : a->text());
    return r;
}

class CadastroPlanilha : public CadastroTest {
protected:
    QTemporaryDir m_dir;
};

TEST_P(CadastroPlanilha, MenuOfereceSoOsCamposSemColuna)
{
    ScreenDriver d;
    auto *t = d.exibe(new CadPlanilha_Tela);
    EXPECT_EQ(t->grGridCad->ColunaCount(), 26);
    EXPECT_EQ(t->TituloColuna(25), QStringLiteral("Z"));
    // No layout on screen yet: nothing is taken.
    EXPECT_FALSE(cadPlanilha_Escolhe(t, 0, QStringLiteral("Valor")) && t->OpcaoDaColuna(0) != 0);
    // This is the check that counts: whether the menu offered the field or not, column 0 must
    // still be free while no layout is open.
    EXPECT_EQ(t->OpcaoDaColuna(0), 0);

    d.fill(QStringLiteral("edCodigo"), QStringLiteral("1"));
    const QStringList todos{QStringLiteral("Conta|Débito"), QStringLiteral("Conta|Crédito"), QStringLiteral("Valor"),
                            QStringLiteral("Limpar")};
    EXPECT_EQ(t->CamposOferecidos(), todos);
    // The two Conta paths fold into a single branch, so four fields give three entries.
    EXPECT_EQ(cadPlanilha_Ramos(t), (QStringList{QStringLiteral("Conta>"), QStringLiteral("Valor"), QStringLiteral("Limpar")}));

    ASSERT_TRUE(cadPlanilha_Escolhe(t, 0, QStringLiteral("Conta|Débito")));
    EXPECT_EQ(t->OpcaoDaColuna(0), 1);
    // The title shows the last part of the path, without its branch.
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("Débito"));
    EXPECT_EQ(t->CamposOferecidos(), (QStringList{QStringLiteral("Conta|Crédito"), QStringLiteral("Valor"),
                                                  QStringLiteral("Limpar")}));
    // Another field for the same column gives the first one back.
    ASSERT_TRUE(cadPlanilha_Escolhe(t, 0, QStringLiteral("Valor")));
    EXPECT_EQ(t->OpcaoDaColuna(0), 3);
    EXPECT_EQ(t->CamposOferecidos(), (QStringList{QStringLiteral("Conta|Débito"), QStringLiteral("Conta|Crédito"),
                                                  QStringLiteral("Limpar")}));
    // A field held elsewhere is not offered for a second column.
    EXPECT_FALSE(cadPlanilha_Escolhe(t, 1, QStringLiteral("Valor")));
    // Both fields of a branch taken: the branch goes, and comes back with them.
    ASSERT_TRUE(cadPlanilha_Escolhe(t, 1, QStringLiteral("Conta|Débito")));
    ASSERT_TRUE(cadPlanilha_Escolhe(t, 25, QStringLiteral("Conta|Crédito")));
    // Valor sits in column 0, Débito in 1 and Crédito in 25, so the freeing entry is all that
    // remains.
    EXPECT_EQ(cadPlanilha_Ramos(t), QStringList{QStringLiteral("Limpar")});
    ASSERT_TRUE(cadPlanilha_Escolhe(t, 25, QStringLiteral("Limpar")));
    EXPECT_EQ(t->OpcaoDaColuna(25), 0);
    EXPECT_EQ(t->TituloColuna(25), QStringLiteral("Z"));
    EXPECT_EQ(cadPlanilha_Ramos(t), (QStringList{QStringLiteral("Conta>"), QStringLiteral("Limpar")}));
    // Crédito is back because column 25 was freed; Débito is still held by column 1.
    EXPECT_EQ(t->CamposOferecidos(), (QStringList{QStringLiteral("Conta|Crédito"), QStringLiteral("Limpar")}));
    // A title beyond the columns offered is ignored.
    t->grGridCadBeforeTitleClick(26, QPoint());
    // Index 26 is one past the last column, so the last valid click, on 25, is kept.
    EXPECT_EQ(t->ColunaClicada(), 25);
}

TEST_P(CadastroPlanilha, ColunasGravamComOLayoutEContamComoAlteracao)
{
    {
        // The block ends this driver before the stored row is read and a second screen is opened,
        // so what that screen shows comes from the table.
        ScreenDriver d;
        auto *t = d.exibe(new CadPlanilha_Tela);
        d.fill(QStringLiteral("edCodigo"), QStringLiteral("7"));
        d.fill(QStringLiteral("edModelo"), QStringLiteral("Modelo"));
        ASSERT_TRUE(cadPlanilha_Escolhe(t, 0, QStringLiteral("Valor")));
        ASSERT_TRUE(cadPlanilha_Escolhe(t, 25, QStringLiteral("Conta|Crédito")));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    // BDA is column 0 and BDZ column 25. BDB was never assigned and is expected to read as 0, the
    // value of a free column.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDA, BDB, BDZ FROM ZORV_TCONFIG_IMP_LANC_PLAN "
                                                    "WHERE BDCODIMPLANC = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 2);

    ScreenDriver d;
    auto *t = d.exibe(new CadPlanilha_Tela);
    d.fill(QStringLiteral("edCodigo"), QStringLiteral("7"));
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("Valor"));
    EXPECT_EQ(t->TituloColuna(25), QStringLiteral("Crédito"));
    EXPECT_EQ(t->CamposOferecidos(), (QStringList{QStringLiteral("Conta|Débito"), QStringLiteral("Limpar")}));
    // Loading is no change: another code goes without a question.
    d.fill(QStringLiteral("edCodigo"), QStringLiteral("8"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    d.fill(QStringLiteral("edCodigo"), QStringLiteral("7"));

    // Freeing a column is a change: leaving asks, No keeps it.
    ASSERT_TRUE(cadPlanilha_Escolhe(t, 0, QStringLiteral("Limpar")));
    // The answer is set before the field is filled, because the question comes up during the fill
    // itself.
    d.answer(mrNo);
    d.fill(QStringLiteral("edCodigo"), QStringLiteral("8"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    // After No the screen keeps its unsaved state: column 0 stays freed and column 25 still holds
    // Crédito.
    EXPECT_EQ(t->OpcaoDaColuna(0), 0);
    EXPECT_EQ(t->OpcaoDaColuna(25), 2);
    d.answer(mrYes);
    d.fill(QStringLiteral("edCodigo"), QStringLiteral("8"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    // After Yes code 8 is on screen, with no column assigned and so all four entries on offer.
    EXPECT_EQ(t->OpcaoDaColuna(25), 0);
    EXPECT_EQ(t->CamposOferecidos().size(), 4);
    // Freeing the column was abandoned, so the stored row still has Valor.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDA FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = 7")).toInt(), 3);
}

TEST_P(CadastroPlanilha, PreviaDeArquivoDeTextoEDePlanilha)
{
    const QString csv = m_dir.filePath(QStringLiteral("contas.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The second line covers the awkward cases: quotes that must be stripped from 1.02, an
        // empty fourth cell, and a fifth cell that the first line lacks. It splits into A 2, B
        // 1.02, C Bancos, D empty and E x.
        f.write("1;1.01;Caixa\n2;\"1.02\";Bancos;;x\n");
    }
    const QString xlsx = m_dir.filePath(QStringLiteral("contas.xlsx"));
    {
        XlsxOptions o;
        // Without a header row, L1 is the first row of the sheet and L2 the second.
        o.header = false;
        XlsxWriter w(xlsx, o);
        std::vector<ExportColumn> cols(2);
        w.begin(cols);
        // Twelve rows are written but ten are expected below, so the sheet also shows that the
        // preview is cut short.
        for (int r = 1; r <= 12; ++r)
            w.row({QVariant(QStringLiteral("L%1").arg(r)), QVariant(QStringLiteral("Nome %1").arg(r))});
        w.finish();
    }
    ScreenDriver d;
    auto *t = d.exibe(new CadPlanilha_Tela);
    d.fill(QStringLiteral("edCodigo"), QStringLiteral("1"));
    // b2 and e2 are the expected cells of the second row in columns B and E. The workbook has two
    // columns, so its E is empty.
    struct Caso {
        QString arquivo;
        int linhas;
        QString b2;
        QString e2;
    };
    for (const Caso &c : {Caso{csv, 2, QStringLiteral("1.02"), QStringLiteral("x")},
                          Caso{xlsx, 10, QStringLiteral("Nome 2"), QString()}}) {
        SCOPED_TRACE(qPrintable(c.arquivo));
        // Filling the field loads the preview. Both files go through the same screen, so the count
        // of 10 also shows that the two rows of the text file were replaced and not added to.
        d.fill(QStringLiteral("edArquivo"), c.arquivo);
        EXPECT_TRUE(d.takeMessages().isEmpty());
        ClientDataSet &ds = t->PreviaDAO()->DataSet();
        ASSERT_EQ(ds.RecordCount(), c.linhas);
        // ValueAt counts rows from 0 while BDNUMERO counts from 1, so row 1 carries number 2.
        EXPECT_EQ(ds.ValueAt(1, ds.FieldIndex(QStringLiteral("BDNUMERO"))).toInt(), 2);
        EXPECT_EQ(ds.ValueAt(1, ds.FieldIndex(QStringLiteral("BDB"))).toString(), c.b2);
        EXPECT_EQ(ds.ValueAt(1, ds.FieldIndex(QStringLiteral("BDE"))).toString(), c.e2);
    }
}

ZORV_ON_EACH_BACKEND(CadastroPlanilha);

} // namespace
