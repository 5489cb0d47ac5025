/*
 * Runs the comparison of I155 balances between two ECD files. GetInconsistencia checks that both
 * paths are usable; InicioProcesso validates the pair, reads the headers and imports the previous
 * file, then the current one, into one data set whose session key ties the rows to this screen.
 * The result screen is loaded only after both imports succeed; a failure shows a message and
 * aborts. When the export screen is the opener, SetListaObj fills in and locks the current file.
 * The destructor releases the session's rows.
 */
#include "sped_ecd/uComparativoSaldosI155.h"

#include "platform/db/TSQLMGR.h"
#include "platform/legal/CampoECD.h"
#include "platform/legal/LeitorECD.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace zorv {

namespace {

const QString kNomeTelaExportacaoECD = QStringLiteral("frExportacaoSpedZorv");

// A text parameter of the opener: a TString_QZM, or any object's "text".
QString textoParametroI155(const TListaObj &lista, int i)
{
    // A missing or nil parameter becomes an empty string, so SetListaObj can ask for all three
    // positions without knowing how many the opener sent.
    if (i >= lista.Count() || lista.IsNil(i))
        return QString();
    if (auto *s = lista.As<TString_QZM>(i))
        return s->GetValor();
    if (QObject *o = lista.Obj(i))
        return o->property("text").toString();
    return QString::number(lista.Integer(i));
}

TEdit_Diretorio_Padrao_QZM *editArquivoECD(QWidget *pai, const QString &nome)
{
    auto *ed = new TEdit_Diretorio_Padrao_QZM(pai);
    ed->setObjectName(nome);
    ed->SetTipo(todAbrirArquivo);
    ed->SetFiltro(ConverteFiltroArquivos(QStringLiteral("Arquivo texto|*.txt")));
    ed->setMaxLength(1500);
    ed->SetAceitaVazio(false);
    // The confirmation checks both files with its own messages.
    ed->setValidar(false);
    return ed;
}

} // namespace

TfrComparativoSaldosI155::TfrComparativoSaldosI155(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frComparativoSaldosI155"));
    setWindowTitle(QStringLiteral("Comparativo de saldos I155"));
    resize(680, 160);
    montaPainelArquivos();
    // The process has nothing to look up.
    spConsulta->setVisible(false);
}

TfrComparativoSaldosI155::~TfrComparativoSaldosI155()
{
    // The rows of this session are of no use to anyone once it is closed.
    if (!FDAO)
        return;
    // An exception leaving a destructor would end the program, so a failed cleanup is only logged.
    // The data set can still give its session key because members are destroyed after this body.
    try {
        TCOMPARATIVOSALDOSI155DBMGR::LiberarComparativo(FDAO->GetConnection(), FDataSetComparativo.Sessao());
    } catch (const std::exception &e) {
        qWarning("TfrComparativoSaldosI155: %s", e.what());
    }
}

void TfrComparativoSaldosI155::montaPainelArquivos()
{
    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(6);

    edARQUIVOANTERIOR = editArquivoECD(pnCadastro_Padrao, QStringLiteral("edARQUIVOANTERIOR"));
    lbARQUIVOANTERIOR = new QLabel(QStringLiteral("Arquivo ECD anterior:"), pnCadastro_Padrao);
    lbARQUIVOANTERIOR->setObjectName(QStringLiteral("lbARQUIVOANTERIOR"));
    lbARQUIVOANTERIOR->setBuddy(edARQUIVOANTERIOR);
    imgInfoARQUIVOANTERIOR = new QLabel(pnCadastro_Padrao);
    imgInfoARQUIVOANTERIOR->setObjectName(QStringLiteral("imgInfoARQUIVOANTERIOR"));
    imgInfoARQUIVOANTERIOR->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    imgInfoARQUIVOANTERIOR->setToolTip(QStringLiteral(
        "Selecione o arquivo da última ECD entregue. O arquivo deve estar devidamente assinado."));

    edARQUIVOATUAL = editArquivoECD(pnCadastro_Padrao, QStringLiteral("edARQUIVOATUAL"));
    lbARQUIVOATUAL = new QLabel(QStringLiteral("Arquivo ECD atual:"), pnCadastro_Padrao);
    lbARQUIVOATUAL->setObjectName(QStringLiteral("lbARQUIVOATUAL"));
    lbARQUIVOATUAL->setBuddy(edARQUIVOATUAL);

    g->addWidget(lbARQUIVOANTERIOR, 0, 0);
    g->addWidget(edARQUIVOANTERIOR, 0, 1);
    g->addWidget(imgInfoARQUIVOANTERIOR, 0, 2);
    g->addWidget(lbARQUIVOATUAL, 1, 0);
    g->addWidget(edARQUIVOATUAL, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    QWidget::setTabOrder(edARQUIVOANTERIOR, edARQUIVOATUAL);
}

void TfrComparativoSaldosI155::CreateDAO() { FDAO = TSQLMGR::CreateMgr(this); }

Connection &TfrComparativoSaldosI155::Conexao() const { return FDAO->GetConnection(); }

void TfrComparativoSaldosI155::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Padrao_QZM::SetListaObj(lista);
    // The rest applies to one opener only, recognised by the object name of the parent widget. For
    // other openers the edits stay as the constructor left them.
    if (!parent() || parent()->objectName() != kNomeTelaExportacaoECD)
        return;
    FArquivoI155 = textoParametroI155(lista, 0);
    const QString dataFinal = textoParametroI155(lista, 1);
    const QString empresa = textoParametroI155(lista, 2);
    edARQUIVOANTERIOR->clear();
    if (FArquivoI155.isEmpty())
        return;
    // The file the export writes, in its folder: nothing to choose.
    edARQUIVOATUAL->setText(TCOMPARATIVOSALDOSI155DBMGR::ArquivoAtualDaExportacao(FArquivoI155, dataFinal, empresa));
    edARQUIVOATUAL->setEnabled(false);
    lbARQUIVOATUAL->setEnabled(false);
}

bool TfrComparativoSaldosI155::GetInconsistencia()
{
    // Both files must be given and exist.
    for (TEdit_Diretorio_Padrao_QZM *ed : {edARQUIVOANTERIOR, edARQUIVOATUAL}) {
        // Stops at the first bad file, so the user gets one message at a time, the previous file's
        // before the current one's.
        if (ed->Validar(false))
            continue;
        DlgWarOk(ed->MensagemValidacao());
        // The current file's edit is disabled when the export screen supplied it, and a disabled
        // widget cannot take the focus.
        if (ed->isEnabled())
            ed->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void TfrComparativoSaldosI155::lerCabecalhos()
{
    // Both reads share these two texts, so the first file's dates have to be converted before the
    // second read overwrites them.
    QString ini, fim;
    LeitorECD::LerDadosArquivo(FArquivoAnterior, FCnpjAnterior, ini, fim);
    FDataIniAnterior = ecd::ConverterData(ini);
    FDataFimAnterior = ecd::ConverterData(fim);
    LeitorECD::LerDadosArquivo(FArquivoAtual, FCnpjAtual, ini, fim);
    FDataIniAtual = ecd::ConverterData(ini);
    FDataFimAtual = ecd::ConverterData(fim);
}

bool TfrComparativoSaldosI155::importar(const QString &arquivo, bool anterior)
{
    TfrStatusProcesso *status =
        AbreStatusProcesso(TfrStatusProcesso::kBarra, QStringLiteral("Importando comparativo de saldos..."));
    ProgressoLeituraECD progresso;
    // Both callbacks hold the raw status pointer, so progresso must not be used after
    // FechaStatusProcesso; being local to this call, it is not.
    progresso.aviso = [status](const QString &texto, int posicao, int maximo) {
        status->setPrimaryStatusLabel(texto);
        status->setPrimaryMaxProgress(maximo);
        status->setPrimaryStatusProgress(posicao);
    };
    progresso.cancelado = [status] { return status->getCancel(); };
    QString erro;
    const bool ok = TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(Conexao(), arquivo, progresso,
                                                                          FDataSetComparativo, anterior, &erro);
    FechaStatusProcesso();
    // The detailed reason goes to the log alone; the caller shows a general message for whichever
    // file failed.
    if (!ok && !erro.isEmpty())
        qInfo("TfrComparativoSaldosI155: %s", qUtf8Printable(erro));
    return ok;
}

void TfrComparativoSaldosI155::InicioProcesso()
{
    TfrProcesso_Padrao_QZM::InicioProcesso();
    FArquivoAnterior = edARQUIVOANTERIOR->Diretorio();
    FArquivoAtual = edARQUIVOATUAL->Diretorio();

    const QString problema = TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(FArquivoAnterior, FArquivoAtual);
    // The headers are read even when validation found a problem, so the public date and CNPJ
    // fields describe the files of this run in either case.
    lerCabecalhos();
    if (!problema.isEmpty()) {
        DlgWarOk(problema);
        // Only the previous file has to be signed.
        if (problema.startsWith(QStringLiteral("O arquivo da ECD anterior")))
            edARQUIVOANTERIOR->setFocus(Qt::OtherFocusReason);
        // The method counts on this call not returning, here and after a failed import, since no
        // return statement follows.
        AbortaProcesso();
    }

    // Both imports add to one data set, told apart by the flag, so the rows of an earlier run are
    // cleared once, before the first import and not between the two.
    FDataSetComparativo.Limpar();
    if (!importar(FArquivoAnterior, true)) {
        DlgWarOk(QStringLiteral("Falha ao processar dados do arquivo anterior!"));
        AbortaProcesso();
    }
    if (!importar(FArquivoAtual, false)) {
        DlgWarOk(QStringLiteral("Falha ao processar dados do arquivo atual!"));
        AbortaProcesso();
    }
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaComparativoSaldosI155"));
}

void uComparativoSaldosI155_Initialization()
{
    // The registry knows the class by this text, so the finalization below has to give the same
    // name.
    RegisterClass<TfrComparativoSaldosI155>(QStringLiteral("TfrComparativoSaldosI155"));
}

void uComparativoSaldosI155_Finalization() { UnRegisterClass(QStringLiteral("TfrComparativoSaldosI155")); }

} // namespace zorv
