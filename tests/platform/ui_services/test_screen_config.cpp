// Saved screen settings: per user, never-save list, events, the other kinds
// of configuration and the kept forms of each kind of control.

#include "ServicesFixture.h"

#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// A report screen as the bases build them: every kind of control a user
// expects to find as they left it.
struct Tela {
    // Owns the screen. The raw pointers below are Qt children of this widget and go with it, so
    // none of them may be used after the Tela is gone.
    std::unique_ptr<QWidget> widget;
    QLineEdit *edNome = nullptr;
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    QCheckBox *ckDetalhar = nullptr;
    QCheckBox *ckMostraCC = nullptr;
    QComboBox *cbOrdem = nullptr;
    QRadioButton *rbAnalitico = nullptr;
    QRadioButton *rbSintetico = nullptr;
    QSpinBox *seNivel = nullptr;
    QDateEdit *dtBase = nullptr;
    QToolButton *spTotLan = nullptr;
    QAction *miDestacar = nullptr;
    QListWidget *clNivelConta = nullptr;
    QButtonGroup *rgTipo = nullptr;
    QPlainTextEdit *mmObs = nullptr;
    TScreenUserConfig *cfg = nullptr;

    // The item count can be lowered to imitate a list that has become shorter since it was saved.
    // Note that preencher() checks item 3 and so needs at least four.
    explicit Tela(int itensLista = 4)
    {
        widget = std::make_unique<QWidget>();
        widget->setObjectName(QStringLiteral("frRelTeste"));
        QWidget *w = widget.get();
        // Gives the control its object name and returns it with its own type. The name matters
        // beyond the test: it is the key under which the value is kept.
        auto nomear = [](auto *o, const char *nome) {
            o->setObjectName(QString::fromLatin1(nome));
            return o;
        };
        edNome = nomear(new QLineEdit(w), "edNome");
        edDatIni = nomear(new TEdit_Date_Padrao_QZM(w), "edDatIni");
        ckDetalhar = nomear(new QCheckBox(QStringLiteral("Detalhar"), w), "ckDetalhar");
        ckMostraCC = nomear(new QCheckBox(QStringLiteral("Mostrar centro de custo"), w), "ckMostraCC");
        cbOrdem = nomear(new QComboBox(w), "cbOrdem");
        cbOrdem->addItems({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Classificação")});
        rbAnalitico = nomear(new QRadioButton(QStringLiteral("Analítico"), w), "rbAnalitico");
        rbSintetico = nomear(new QRadioButton(QStringLiteral("Sintético"), w), "rbSintetico");
        // The two loose radio buttons exclude each other because they share a parent. The buttons
        // of rgTipo have the same parent but belong to a group, so Qt keeps the two sets apart.
        rbAnalitico->setChecked(true);
        seNivel = nomear(new QSpinBox(w), "seNivel");
        // A spin box starts at 0, so setting the range moves it to 1, which is the default the
        // tests see.
        seNivel->setRange(1, 9);
        dtBase = nomear(new QDateEdit(QDate(2000, 1, 1), w), "dtBase");
        spTotLan = nomear(new QToolButton(w), "spTotLan");
        spTotLan->setCheckable(true);
        miDestacar = nomear(new QAction(QStringLiteral("Destacar"), w), "miDestacar");
        miDestacar->setCheckable(true);
        clNivelConta = nomear(new QListWidget(w), "clNivelConta");
        for (int i = 0; i < itensLista; ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("Nível %1").arg(i + 1), clNivelConta);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Setting a state, even unchecked, is what gives the item a check box.
            item->setCheckState(Qt::Unchecked);
        }
        rgTipo = nomear(new QButtonGroup(w), "rgTipo");
        for (int i = 0; i < 3; ++i) {
            auto *b = new QRadioButton(QStringLiteral("Tipo %1").arg(i), w);
            rgTipo->addButton(b);
        }
        // One button is checked from the start, so the default index of the group is 0 and not -1.
        rgTipo->buttons().at(0)->setChecked(true);
        mmObs = nomear(new QPlainTextEdit(w), "mmObs");
        cfg = new TScreenUserConfig(w);
        // The order given here is the order in which loading reports the controls, and the event
        // test compares against it.
        cfg->AddComponents({edNome, edDatIni, ckDetalhar, ckMostraCC, cbOrdem, rbAnalitico, rbSintetico, seNivel,
                            dtBase, spTotLan, miDestacar, clNivelConta, rgTipo, mmObs});
    }

    // What the user sees, read from the controls themselves.
    QStringList estado() const
    {
        // Renders the check list as one mark per item followed by the current row. After
        // preencher() it reads "-x-x@2".
        QStringList itens;
        for (int i = 0; i < clNivelConta->count(); ++i)
            itens << (clNivelConta->item(i)->checkState() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
        // One entry per control, except that the radio pair shares one. Reading the controls
        // directly keeps this apart from the conversions under test.
        return {edNome->text(),
                edDatIni->GetData().toString(Qt::ISODate),
                ckDetalhar->isChecked() ? QStringLiteral("ck") : QStringLiteral("-"),
                ckMostraCC->isChecked() ? QStringLiteral("cc") : QStringLiteral("-"),
                QString::number(cbOrdem->currentIndex()),
                rbSintetico->isChecked() ? QStringLiteral("sintetico") : QStringLiteral("analitico"),
                QString::number(seNivel->value()),
                dtBase->date().toString(Qt::ISODate),
                spTotLan->isChecked() ? QStringLiteral("tot") : QStringLiteral("-"),
                miDestacar->isChecked() ? QStringLiteral("dest") : QStringLiteral("-"),
                itens.join(QString()) + QStringLiteral("@") + QString::number(clNivelConta->currentRow()),
                QString::number(rgTipo->buttons().indexOf(rgTipo->checkedButton())),
                mmObs->toPlainText()};
    }

    // Moves each control away from its default, so one that is not restored shows up as a
    // difference in estado(). It needs a list of at least four items.
    void preencher()
    {
        edNome->setText(QStringLiteral("Balancete anual"));
        edDatIni->setText(QStringLiteral("15/03/2024"));
        ckDetalhar->setChecked(true);
        ckMostraCC->setChecked(true);
        cbOrdem->setCurrentIndex(2);
        rbSintetico->setChecked(true);
        seNivel->setValue(4);
        dtBase->setDate(QDate(2024, 2, 29));
        spTotLan->setChecked(true);
        miDestacar->setChecked(true);
        clNivelConta->item(1)->setCheckState(Qt::Checked);
        clNivelConta->item(3)->setCheckState(Qt::Checked);
        // The current row is neither of the checked ones, so a mix-up between selection and check
        // marks would be noticed.
        clNivelConta->setCurrentRow(2);
        rgTipo->buttons().at(2)->setChecked(true);
        mmObs->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    }
};

class ScreenConfig : public ServicesTest {};

TEST_P(ScreenConfig, SettingsComeBackForTheirUserOnly)
{
    logar(5);
    QStringList padrao;
    QStringList preenchido;
    {
        Tela t;
        padrao = t.estado();
        t.preencher();
        preenchido = t.estado();
        ASSERT_TRUE(t.cfg->Save()) << t.cfg->LastError().toStdString();
    }
    // If filling changed nothing, the comparisons below would pass without proving anything.
    ASSERT_NE(padrao, preenchido);
    {
        Tela t;
        ASSERT_TRUE(t.cfg->LoadAll());
        EXPECT_EQ(preenchido, t.estado());
    }
    logar(6);
    {
        Tela t;
        // Having nothing saved is not a failure: loading succeeds and the controls keep their
        // defaults.
        ASSERT_TRUE(t.cfg->LoadAll());
        EXPECT_EQ(padrao, t.estado());
    }
    // The other user's values do not touch the first one's.
    {
        Tela t;
        // Saves a different name as user 6 under the same screen and control names, so only the
        // user code separates the two sets.
        t.edNome->setText(QStringLiteral("Do outro usuário"));
        ASSERT_TRUE(t.cfg->Save());
    }
    logar(5);
    Tela t;
    ASSERT_TRUE(t.cfg->LoadAll());
    EXPECT_EQ(QStringLiteral("Balancete anual"), t.edNome->text());
}

TEST_P(ScreenConfig, NeverSaveListIsNeitherSavedNorLoaded)
{
    logar(5);
    {
        Tela t;
        // The list accepts the control itself here and its name further down.
        t.cfg->AddNaoSalvar(t.ckMostraCC);
        t.preencher();
        ASSERT_TRUE(t.cfg->Save());
    }
    EXPECT_EQ(0, count(QStringLiteral("SELECT COUNT(*) FROM TSCREENUSERCONFIG WHERE BDCOMPNAME = 'ckMostraCC'")));
    EXPECT_EQ(1, count(QStringLiteral("SELECT COUNT(*) FROM TSCREENUSERCONFIG WHERE BDCOMPNAME = 'ckDetalhar'")));

    // A value kept before the control went on the list stays unused.
    {
        Tela t;
        // This screen has no never-save list, so it stores "True" for ckMostraCC. The next one
        // lists the control and must ignore that row when it loads.
        t.preencher();
        ASSERT_TRUE(t.cfg->Save());
    }
    Tela t;
    t.cfg->AddNaoSalvar(QStringLiteral("ckMostraCC"));
    ASSERT_TRUE(t.cfg->LoadAll());
    EXPECT_FALSE(t.ckMostraCC->isChecked());
    EXPECT_TRUE(t.ckDetalhar->isChecked());

    // Saving "including the never-save ones" writes it anyway.
    t.ckMostraCC->setChecked(false);
    ASSERT_TRUE(t.cfg->saveComponentsValue(true));
    EXPECT_EQ(QStringLiteral("False"), t.cfg->Load(QStringLiteral("ckMostraCC")));
}

TEST_P(ScreenConfig, EventsRunInOrderAndMayChangeWhatIsSaved)
{
    logar(5);
    {
        Tela t;
        t.preencher();
        // The handler gets the text and the save flag by reference. Emptying the text still stores
        // a row, while clearing the flag stores none.
        t.cfg->OnBeforeSaveComponent = [](TScreenUserConfig &, QObject *c, QString &valor, bool &salvar) {
            if (c->objectName() == QLatin1String("edNome"))
                valor = QString(); // e.g. "the whole chart"
            if (c->objectName() == QLatin1String("seNivel"))
                salvar = false;
        };
        ASSERT_TRUE(t.cfg->Save());
    }
    bool achou = false;
    Tela t;
    // The text alone cannot tell an empty value that was kept from one that is missing, as both
    // read as empty. The flag tells them apart.
    EXPECT_EQ(QString(), t.cfg->Load(QStringLiteral("edNome"), achou));
    EXPECT_TRUE(achou);
    t.cfg->Load(QStringLiteral("seNivel"), achou);
    EXPECT_FALSE(achou);

    QStringList ordem;
    t.cfg->OnAfterLoadComponent = [&](TScreenUserConfig &, QObject *c, const QString &valor) {
        ordem << c->objectName() + QLatin1Char('=') + valor;
    };
    // Registered in the reverse of the screen's order on purpose. They must still run as the
    // controls were added: edNome first, then seNivel.
    t.cfg->SetOnAfterAllConfigScreen(t.seNivel, [&](QObject *c) { ordem << QStringLiteral("all:") + c->objectName(); });
    t.cfg->SetOnAfterAllConfigScreen(t.edNome, [&](QObject *c) { ordem << QStringLiteral("all:") + c->objectName(); });
    t.cfg->OnAfterAllConfigScreen = [&](TScreenUserConfig &) { ordem << QStringLiteral("fim"); };
    // Something is typed first, so the empty value that was kept has to overwrite it and not be
    // taken for "nothing saved".
    t.edNome->setText(QStringLiteral("digitado"));
    ASSERT_TRUE(t.cfg->LoadAll());
    // The per-control load events come first, then the handlers tied to a single control, and the
    // one for the whole screen last. The list reports its current row, 2, and gives no event of
    // its own for the item marks.
    EXPECT_EQ(QStringList(
                  {QStringLiteral("edNome="), QStringLiteral("edDatIni=15/03/2024"), QStringLiteral("ckDetalhar=True"),
                   QStringLiteral("ckMostraCC=True"), QStringLiteral("cbOrdem=2"), QStringLiteral("rbAnalitico=False"),
                   QStringLiteral("rbSintetico=True"), QStringLiteral("dtBase=29/02/2024"),
                   QStringLiteral("spTotLan=True"), QStringLiteral("miDestacar=True"), QStringLiteral("clNivelConta=2"),
                   QStringLiteral("rgTipo=2"), QStringLiteral("mmObs=linha 1\nlinha 2"),
                   // seNivel had nothing saved: no load event, but it hears the end
                   QStringLiteral("all:edNome"), QStringLiteral("all:seNivel"), QStringLiteral("fim")}),
              ordem);
    EXPECT_EQ(QString(), t.edNome->text());
}

TEST_P(ScreenConfig, NamedValuesAndTheSwitchThatTurnsSavingOff)
{
    logar(5);
    // There is no widget here, only a screen name, so values can be kept by name without any
    // control.
    TScreenUserConfig cfg(nullptr, QStringLiteral("frExportacaoSpedZorv"));
    // Starts as true so that the false expected below can only have been set by Load.
    bool achou = true;
    EXPECT_EQ(QString(), cfg.Load(QStringLiteral("wNaoExpCtasZeradasI155"), achou));
    EXPECT_FALSE(achou);
    ASSERT_TRUE(cfg.Save(QStringLiteral("wNaoExpCtasZeradasI155"), QStringLiteral("2023")));
    ASSERT_TRUE(cfg.Save(QStringLiteral("wNaoExpCtasZeradasI155"), QStringLiteral("2024")));
    EXPECT_EQ(QStringLiteral("2024"), cfg.Load(QStringLiteral("wNaoExpCtasZeradasI155"), achou));
    EXPECT_TRUE(achou);

    cfg.SetNotSave(true);
    // With saving switched off the call still reports success, so callers need no special case.
    // Nothing is written: 2024 is read back, not 2025.
    EXPECT_TRUE(cfg.Save(QStringLiteral("wNaoExpCtasZeradasI155"), QStringLiteral("2025")));
    cfg.SetNotSave(false);
    EXPECT_EQ(QStringLiteral("2024"), cfg.Load(QStringLiteral("wNaoExpCtasZeradasI155")));

    // A full save leaves the values kept by name alone.
    Tela t;
    // Points the test screen at the same screen name, so a full save that cleared rows by screen
    // would lose the named value.
    t.cfg->SetTela(QStringLiteral("frExportacaoSpedZorv"));
    ASSERT_TRUE(t.cfg->Save());
    EXPECT_EQ(QStringLiteral("2024"), cfg.Load(QStringLiteral("wNaoExpCtasZeradasI155")));
    t.cfg->SetNotSave(true);
    t.preencher();
    ASSERT_TRUE(t.cfg->Save());
    // The save before the switch kept an empty edNome. Had the second one written anything, this
    // would read "Balancete anual".
    EXPECT_EQ(QString(), cfg.Load(QStringLiteral("edNome")));
}

TEST_P(ScreenConfig, ACheckListKeepsOneRowPerItemItHasNow)
{
    logar(5);
    {
        Tela t(4);
        t.preencher();
        ASSERT_TRUE(t.cfg->Save());
    }
    const QString linhas =
        QStringLiteral("SELECT COUNT(*) FROM TSCREENUSERCONFIG WHERE BDCOMPNAME = 'clNivelConta_Itens'");
    // The item marks are kept under a name of their own, one row per item, apart from the row that
    // holds the current position.
    EXPECT_EQ(4, count(linhas));
    {
        // The saved current row is 2, which a list with rows 0 and 1 does not have. Loading must
        // still succeed and restore the mark on item 1.
        Tela t(2); // the chart has fewer levels now
        ASSERT_TRUE(t.cfg->LoadAll());
        EXPECT_EQ(Qt::Checked, t.clNivelConta->item(1)->checkState());
        ASSERT_TRUE(t.cfg->Save());
    }
    // Saving the shorter list removes the rows of the items that are gone, leaving 2 of the 4.
    EXPECT_EQ(2, count(linhas));
}

TEST_P(ScreenConfig, EachKindKeepsItsOwnValues)
{
    logar(5);
    Tela t;
    // The company's default configuration of the report screen.
    t.cfg->setScreenConfig(tscConfigPadrao);
    t.cfg->setEmpresa(1);
    EXPECT_FALSE(t.cfg->ExisteConfigPadrao());
    t.cbOrdem->setCurrentIndex(1);
    ASSERT_TRUE(t.cfg->Save());
    EXPECT_TRUE(t.cfg->ExisteConfigPadrao());
    // A default configuration must not be taken for a saved export of the same company and screen.
    EXPECT_FALSE(t.cfg->ExistConfigExport());
    EXPECT_EQ(1, count(QStringLiteral("SELECT COUNT(*) FROM TEMPRESA_ITENSREL_CONFIG WHERE BDCODEMP = 1 AND "
                                      "BDTELA = 'frRelTeste' AND BDCOMPNAME = 'cbOrdem' AND BDCOMPVALUE = '1'")));
    t.cfg->setEmpresa(2);
    EXPECT_FALSE(t.cfg->ExisteConfigPadrao());

    // Two exports of company 1: numbered on save, the latest on load.
    t.cfg->setScreenConfig(tscExportacao);
    t.cfg->setEmpresa(1);
    // Sequence 0 asks Save for a new number, which is then read back from the object. Resetting it
    // before the second save gives the next number and not an overwrite.
    t.cfg->setSequencia(0);
    t.cbOrdem->setCurrentIndex(0);
    ASSERT_TRUE(t.cfg->Save());
    const int primeira = t.cfg->getSequencia();
    EXPECT_GT(primeira, 0);
    t.cfg->setSequencia(0);
    t.cbOrdem->setCurrentIndex(2);
    ASSERT_TRUE(t.cfg->Save());
    EXPECT_EQ(primeira + 1, t.cfg->getSequencia());

    // On loading, 0 means the latest export. The combo is set to 1 first, a value neither export
    // holds, so the 2 must come from the second one.
    t.cfg->setSequencia(0);
    t.cbOrdem->setCurrentIndex(1);
    ASSERT_TRUE(t.cfg->LoadAll());
    EXPECT_EQ(2, t.cbOrdem->currentIndex());

    // The query of exports brings the first one back and puts the kind back.
    TDadosAdicionais dados;
    dados.ScreenUserConfig = t.cfg;
    int depois = 0;
    // Adding 10 tells a handler that ran and saw index 0, giving 10, from one that did not run,
    // which leaves 0.
    dados.AfterLoad = [&] { depois = t.cbOrdem->currentIndex() + 10; };
    // The kind is set to the user's own before the call. Load has to switch to exports for its
    // work and then restore this kind.
    t.cfg->setScreenConfig(tscUser);
    ASSERT_TRUE(dados.Load(nullptr, 1, primeira));
    EXPECT_EQ(0, t.cbOrdem->currentIndex());
    EXPECT_EQ(10, depois);
    EXPECT_EQ(tscUser, t.cfg->getScreenConfig());

    // Nothing of this reached the user's own values.
    EXPECT_FALSE(t.cfg->ExisteConfiguracao());
}

TEST_P(ScreenConfig, TheDefaultConfigurationLocksWhatItConfigures)
{
    logar(5);
    {
        // Writes the default by name, without a screen, so only these two controls count as
        // configured.
        TScreenUserConfig padrao(nullptr, QStringLiteral("frRelTeste"));
        padrao.setScreenConfig(tscConfigPadrao);
        padrao.setEmpresa(1);
        ASSERT_TRUE(padrao.Save(QStringLiteral("ckDetalhar"), QStringLiteral("True")));
        ASSERT_TRUE(padrao.Save(QStringLiteral("cbOrdem"), QStringLiteral("2")));
    }
    Tela t;
    // Nothing is saved for edNome. Being listed here is enough for it to be locked together with
    // the configured controls.
    t.cfg->AddControlado(t.edNome);
    t.cfg->setScreenConfig(tscConfigPadrao);
    t.cfg->setEmpresa(1);
    ASSERT_TRUE(t.cfg->LoadAll());
    EXPECT_TRUE(t.ckDetalhar->isChecked());
    EXPECT_EQ(2, t.cbOrdem->currentIndex());

    t.cfg->controlComponentsScreen(false);
    EXPECT_FALSE(t.ckDetalhar->isEnabled());
    EXPECT_FALSE(t.cbOrdem->isEnabled());
    EXPECT_FALSE(t.edNome->isEnabled());
    EXPECT_TRUE(t.seNivel->isEnabled()); // not configured
    t.cfg->controlComponentsScreen(true);
    EXPECT_TRUE(t.ckDetalhar->isEnabled());

    // The controls were enabled just above. With control switched off the next call must do
    // nothing, so they stay enabled.
    t.cfg->setCanControlConfig(false);
    t.cfg->controlComponentsScreen(false);
    EXPECT_TRUE(t.ckDetalhar->isEnabled());
}

TEST_P(ScreenConfig, WithoutADatabaseTheScreenGoesOn)
{
    logar(5);
    Tela t;
    t.preencher();
    const QStringList antes = t.estado();
    // Without a default connection both calls report failure by their result and do not throw, and
    // the controls keep what the user entered.
    Connection::setDefaultConnection(nullptr);
    EXPECT_FALSE(t.cfg->LoadAll());
    EXPECT_FALSE(t.cfg->Save());
    EXPECT_FALSE(t.cfg->LastError().isEmpty());
    EXPECT_EQ(antes, t.estado());
    // The default connection is shared by the whole process, so it has to be back before the
    // fixture is torn down.
    Connection::setDefaultConnection(&conn());
}

ZORV_ON_EACH_BACKEND(ScreenConfig);

// --- the kept form of each kind of control (no database) --------------------

TEST(ScreenConfigValues, KeptFormOfEachControl)
{
    // A plain Tela is enough here: the conversions are static and read only the control, so no
    // backend is involved.
    Tela t;
    t.preencher();
    // The texts are what ends up in the table, so changing a form would leave rows already kept
    // unreadable. Booleans are "True" or "False", dates are day/month/year, and choices are
    // positions counted from 0.
    struct Caso {
        QObject *controle;
        QString guardado;
    } casos[] = {
        {t.edNome, QStringLiteral("Balancete anual")},
        {t.edDatIni, QStringLiteral("15/03/2024")},
        {t.ckDetalhar, QStringLiteral("True")},
        {t.cbOrdem, QStringLiteral("2")},
        {t.rbAnalitico, QStringLiteral("False")},
        {t.seNivel, QStringLiteral("4")},
        {t.dtBase, QStringLiteral("29/02/2024")},
        {t.spTotLan, QStringLiteral("True")},
        {t.miDestacar, QStringLiteral("True")},
        {t.clNivelConta, QStringLiteral("2")},
        {t.rgTipo, QStringLiteral("2")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.guardado, TScreenUserConfig::ValorComponente(c.controle)) << c.controle->objectName().toStdString();
}

TEST(ScreenConfigValues, ValuesThatDoNotFitAreRefused)
{
    Tela t;
    // The cases share one screen and run in order, and the checks after the loop depend on what
    // they leave behind.
    struct Caso {
        QObject *controle;
        const char *valor;
        bool aceito;
    } casos[] = {
        {t.cbOrdem, "3", false}, // three items: 0..2
        {t.cbOrdem, "x", false},
        {t.cbOrdem, "-1", true}, // nothing chosen
        {t.ckDetalhar, "talvez", false},
        {t.ckDetalhar, "true", true},
        {t.dtBase, "31/02/2024", false},
        {t.seNivel, "quatro", false},
        {t.rgTipo, "5", false},
        {t.clNivelConta, "9", false},
        {t.edNome, "qualquer texto", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.aceito, TScreenUserConfig::AplicarValor(c.controle, QString::fromLatin1(c.valor)))
            << c.controle->objectName().toStdString() << " <- " << c.valor;
    // A refused value must leave the control as it was: 31 February does not exist, so the
    // starting date stays.
    EXPECT_EQ(QDate(2000, 1, 1), t.dtBase->date());
    // "talvez" was refused and then "true" accepted, so the box ends up checked. Reading ignores
    // case although saving writes "True".
    EXPECT_TRUE(t.ckDetalhar->isChecked());
}

TEST(ScreenConfigValues, RegisteringEveryControlOfAScreen)
{
    QWidget w;
    w.setObjectName(QStringLiteral("frTeste"));
    auto *ed = new QLineEdit(&w);
    ed->setObjectName(QStringLiteral("edNome"));
    auto *cb = new QComboBox(&w);
    cb->setObjectName(QStringLiteral("cbOrdem"));
    // An editable combo box contains a line edit of its own. The expected names show that it must
    // not be registered as a separate control.
    cb->setEditable(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), &w);
    ok->setObjectName(QStringLiteral("spOk"));
    auto *lb = new QLabel(QStringLiteral("Nome:"), &w);
    lb->setObjectName(QStringLiteral("lbNome"));
    auto *gb = new QGroupBox(&w);
    gb->setObjectName(QStringLiteral("gbDatas"));
    // Without an object name there is no key to keep a value under, so this check box is skipped
    // although its kind is supported.
    auto *semNome = new QCheckBox(&w);
    Q_UNUSED(semNome);

    TScreenUserConfig cfg(&w);
    // With no name given, the screen name is taken from the widget's object name.
    EXPECT_EQ(QStringLiteral("frTeste"), cfg.Tela());
    cfg.AddAllComponents();
    QStringList nomes = cfg.Components();
    // Sorted so that the comparison does not depend on the order in which the children are found.
    nomes.sort();
    EXPECT_EQ(QStringList({QStringLiteral("cbOrdem"), QStringLiteral("edNome")}), nomes);
    // The result tells the caller that the control was not taken: the push button holds no value
    // to keep, and the check box has no name.
    EXPECT_FALSE(cfg.AddComponent(ok));
    EXPECT_FALSE(cfg.AddComponent(semNome));
}

} // namespace
