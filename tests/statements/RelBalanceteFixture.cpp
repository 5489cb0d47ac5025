/*
 * Sets up the process-wide state the trial balance screen tests share, opens that screen with its
 * usual filters and reads back the printed PDFs as text. SetUp points the default connection, host
 * globals, current date, class registry and report output at test values. TearDown undoes these,
 * except that the real screens stay registered. Three other screen names get a recorder, which
 * leaves the list it receives in static storage for the test to read.
 */
#include "tests/statements/RelBalanceteFixture.h"

#include "ledger/uRelRazao.h"
#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "statements/RelatoriosBalancete.h"

#include <QProcess>

namespace zorv::test {

QStringList &TelaGravadora::recebidos()
{
    static QStringList r;
    return r;
}

// Returned by reference so that SetListaObj and SetUp can assign through it; the pointer does not
// own the parent.
QObject *&TelaGravadora::dono()
{
    static QObject *d = nullptr;
    return d;
}

// Replaces the previous recording with one string per slot, so index i here is slot i of the list:
// an integer 7 becomes "7".
void TelaGravadora::SetListaObj(const TListaObj &lista)
{
    TfrSimples_QZM::SetListaObj(lista);
    dono() = parent();
    QStringList &r = recebidos();
    r.clear();
    for (int i = 0; i < lista.Count(); ++i) {
        if (lista.Kind(i) == TListaObj::SlotKind::Integer) {
            r << QString::number(lista.Integer(i));
        } else if (auto *s = lista.As<TString_QZM>(i)) {
            r << s->GetValor();
        } else if (QObject *o = lista.Obj(i)) {
            r << o->objectName();
        } else {
            // An empty slot still adds an entry, or later positions would shift.
            r << QString();
        }
    }
}

void RelBalanceteFixture::SetUp()
{
    BalanceteFixture::SetUp();
    Connection::setDefaultConnection(&conn());
    m_modulos = std::make_unique<QObject>();
    createFrameworkDataModules(m_modulos.get());
    TfrStatusProcesso::SetVisivel(false);
    TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 15));
    hostGlobals().WP_CODIGOUSUARIO = 7;
    hostGlobals().WP_EMPRESA = 1;
    auto &reg = ClassRegistry::instance();
    // Registrations outlive a test, so the guards skip them from the second test on.
    if (!reg.isRegistered(QStringLiteral("TfrRelatorio_Contas_Zorvanta")))
        uRelatorio_Contas_Zorvanta_Initialization();
    if (!reg.isRegistered(QStringLiteral("TfrRelRazao")))
        uRelRazao_Initialization();
    if (!reg.isRegistered(QStringLiteral("TfrRelBalancete"))) {
        uRelBalancete_Initialization();
        registraRelatoriosBalancete();
    }
    for (const char *nome : {"TfrRazaoVideo", "TfrPreparacaoContasReferencialECF", "TfrConsultaSelecaoEncExercicio"})
        if (!reg.isRegistered(QString::fromLatin1(nome))) {
            RegisterClass<TelaGravadora>(QString::fromLatin1(nome));
            // Noted so that TearDown unregisters just the recorders, not a screen that was already
            // there.
            m_gravadoras << QString::fromLatin1(nome);
        }
    TelaGravadora::recebidos().clear();
    TelaGravadora::dono() = nullptr;
    auto r = std::make_unique<RecordingReportOutput>();
    // The raw pointer is taken before the move; the output service owns the recorder until
    // TearDown swaps the earlier one back.
    saida = r.get();
    saida->setPastaPdf(m_dir.path());
    m_anterior = setReportOutputService(std::move(r));
}

void RelBalanceteFixture::TearDown()
{
    setReportOutputService(std::move(m_anterior));
    for (const QString &n : m_gravadoras)
        UnRegisterClass(n);
    // The limit is static, so a test that lowers it, say to 4, would otherwise affect the next.
    TfrRelBalancete::SetLimiteLinhasCSV(0);
    TEdit_Date_Padrao_QZM::SetHoje(QDate());
    hostGlobals().WP_CODIGOUSUARIO = 0;
    hostGlobals().WP_EMPRESA = 0;
    // The data modules go before the default connection they were created under.
    m_modulos.reset();
    Connection::setDefaultConnection(nullptr);
    BalanceteFixture::TearDown();
}

TfrRelBalancete *RelBalanceteFixture::abre(ScreenDriver &d, int empresa)
{
    auto *tela = d.open<TfrRelBalancete>(QStringLiteral("TfrRelBalancete"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 3, 31));
    return tela;
}

TfrRelBalancete *RelBalanceteFixture::abreEmpresa1(ScreenDriver &d)
{
    auto *tela = abre(d);
    // Unchecks every branch first so that only branch 1 remains selected.
    tela->SelecionaFiliais->getFiliais()->CheckTodos(false);
    tela->SelecionaFiliais->getFiliais()->setCheck(1);
    tela->edCODCTAINI->SetValorInteger(kAtivo);
    tela->edCODCTAFIN->SetValorInteger(kSalarios);
    return tela;
}

// Reads saida_n.pdf from the folder SetUp gave the recorder; the text is empty if pdftotext cannot
// start.
QString RelBalanceteFixture::pdfTexto(int n) const
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), m_dir.filePath(QStringLiteral("saida_%1.pdf").arg(n)), QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zorv::test
