// The run of the printed ledger: checks, the ledger query with its 43
// arguments, accounts without movement, the on-screen panel and the CSV split
// of the "Conta" model.

#include "ledger/uRelRazao.h"

#include "ledger/uConsultaRazao.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TComplementoOnline.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TControleLivroMGR.h"
#include "platform/accounting/TZORV_PREPARACAO_TPLA_SECUNDARIOMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportExports.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TSelectContas.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <memory>

namespace zorv {

namespace {

// Rows of the ledger held at once while the report reads it.
constexpr int kTamanhoPacoteRazao = 5000;
int g_tamanhoPacoteRazao = kTamanhoPacoteRazao;

} // namespace

void TfrRelRazao::SetTamanhoPacoteRazao(int linhas) { g_tamanhoPacoteRazao = linhas > 0 ? linhas : kTamanhoPacoteRazao; }

int TfrRelRazao::TamanhoPacoteRazao() { return g_tamanhoPacoteRazao; }

RazaoParametros TfrRelRazao::MontaParametrosRazao(const QString &empresas, const QString &centrosCusto)
{
    RazaoParametros p;
    p.empresas = empresas;
    p.contaInicial = edCODCTAINI->ValorInteger();
    p.contaFinal = edCODCTAFIN->ValorInteger();
    p.dataInicial = edDatIni->GetData();
    p.dataFinal = edDatFin->GetData();
    p.moeda = FCodigoIndice;
    // The selector keeps the ticked centres in its temporary table; "0" and
    // "" go as they are.
    p.centrosCusto = centrosCusto.compare(QLatin1String("0")) > 0 ? RazaoParametros::CentrosCustoSelecionados()
                                                                   : centrosCusto;
    p.tipoConciliacao = FTipoConciliacao;
    p.ordemImpressao = std::max(0, rgOrdemImpressa->ItemIndex());
    p.detalharParticipante = ckDetalharParticipante->isChecked();
    p.agruparPorCNPJ = ckAgruparPorCNPJ->isChecked();
    p.contabilizacao = rgContabilizacao->ItemIndex() + 1;
    p.detalharFilial = ckDetalharFilial->isChecked();
    p.dcDoisLancamentos = ckDCDoisLancamentos->isChecked();
    p.contasSemMovimento = ckContasSemMovimento->isChecked();
    p.codigoCurto = rgImpCta->ItemIndex() == 0;
    auto participante = [](TEdit_Codigo_Search_QZM *ed) {
        return !ed->text().trimmed().isEmpty() && ed->isEnabled() ? ed->ValorInteger() : 0;
    };
    p.participanteInicial = participante(edPartIni);
    p.participanteFinal = participante(edPartFin);
    p.grupoTipoLancamento = GetGrupoTipoLancamento();
    p.detalharCentroCusto = ckCC->isChecked();
    p.ignoraZeramento = ckIgnoraZeramento->isChecked();
    p.ignoraSaldoAnterior = ckIgnoraSalAnt->isChecked();
    p.lancamentoSemCC = ckLancamentoSemCC->isChecked();
    p.ordemContas = std::max(0, rgOrdemContas->ItemIndex());
    p.detalharEmpreendimento = ckDetalharEmpreendimento->isChecked();
    p.detalharUnidadeImobiliaria = ckDetalharUnidadeImobiliaria->isChecked();
    p.mostrarProprietario = ckMostrarPropUnidade->isChecked();
    p.soSemEmpreendimento = ckSoSemEmpreedimento->isChecked();
    p.constante = true;
    p.ordemNatureza = ckOrdemNatureza->isChecked();
    p.livroCaixaRural = Modelo() == 7;
    p.filtroImoveis = FFiltroImoveis;
    p.participantesSelecionados = edPartIni->GetSQLMultiSelectInteger();
    p.agruparPorCPF = ckAgruparPorCPF->isChecked();
    p.mostraCC = ckMostraCC->isChecked();
    p.numeroDocumento = ckNumDoc->isChecked();
    p.empresa = edCODEMP->ValorInteger();
    p.planoSecundario = getCodigoPlanoSecundario();
    p.empreendimentos = edEmpreendimento->GetSQLMultiSelectInteger();
    if (p.empreendimentos.isEmpty() && edEmpreendimento->ValorInteger() > 0)
        p.empreendimentos = QString::number(edEmpreendimento->ValorInteger());
    p.unidadesImobiliarias = edUnidImobiliaria->GetSQLMultiSelectInteger();
    if (p.unidadesImobiliarias.isEmpty() && edUnidImobiliaria->ValorInteger() > 0)
        p.unidadesImobiliarias = QString::number(edUnidImobiliaria->ValorInteger());
    p.semDadosProdutorRural = ckLancSemDadosProdRural->isChecked();
    p.tiposLancamento = edCodTipoLancamento->ValorInteger() > 0 ? QString::number(edCodTipoLancamento->ValorInteger())
                                                                : edCodTipoLancamento->GetSQLMultiSelectInteger();
    return p;
}

void TfrRelRazao::spPreviaImpressaoClick(QObject *sender)
{
    // 1. The engine's page cache and the CSV post-processing of the "Conta" model.
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/zorv_relatorios"));
    m_csvConta = false;
    if (sender && sender == spExportaCSVSemQuebraPag && Modelo() == 5) {
        m_csvConta = true;
        sender = spExportaCSV;
    }
    const int empresa = edCODEMP->ValorInteger();
    // 3. An archived period cannot be printed (the manager tells the user why).
    // A reversed period is not asked about: the date check below tells it.
    if (empresa > 0 && edDatIni->GetData().isValid() && edDatFin->GetData().isValid() &&
        edDatIni->GetData() <= edDatFin->GetData() &&
        TSQLMGR::TemArquivamentoContabil(QString::number(empresa), edDatIni->GetData(), edDatFin->GetData(), true))
        return;
    // 4-6. Terms and books.
    setControleTermo();
    SetContadorTermo(edContadorTermos->ValorInteger());
    if (ckImpDefinitiva->isChecked()) {
        if (TControleLivroMGR::PossuiRegistroJunta(this, empresa, edDatFin->GetData_AnoMesBD(), FNrLivro,
                                                   TControleLivroMGR::kLivroRazao, edDatIni->GetData_AnoMesBD()))
            return;
        edNumLiv->setText(QString::number(FNrLivro));
    }
    if (edDtEncerraExeSocial->IsBlank() && ckTermos->isChecked()) {
        MessageDlgQZM(QStringLiteral("Favor inserir uma data de encerramento do exercício social válida."), mtInformation,
                      mbOK);
        edDtEncerraExeSocial->setFocus();
        return;
    }
    // 7. Accounts with figures that are not mapped onto the secondary chart:
    // the user may map them first.
    if (const int sec = getCodigoPlanoSecundario(); sec > 0) {
        std::unique_ptr<TZORV_PREPARACAO_TPLA_SECUNDARIOMGR> prep(TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::CreateMgr(this));
        if (prep->SelectConfiguracao(empresa, PlanoEmpresa(), sec, true, 0) &&
            TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::PerguntaPrepararContas(this, empresa, PlanoEmpresa(), sec, edDatFin))
            return;
    }
    // 8. Account selection and cost-centre boxes.
    SelectContas->Load();
    if (!ckMostraCC->isChecked() && !ckCC->isChecked() && SelecionaCentroCustos)
        SelecionaCentroCustos->getCC()->CheckTodos(false);
    if (ckCC->isChecked())
        SetCheckBoxCC(ckCC, ckMostraCC);
    else
        SetCheckBoxCC(ckMostraCC, ckCC);
    // 9-11. Title, terms printed front and back, page count.
    TituloRel = Modelo() == 0 ? QStringLiteral("Razão") : rgModelo->Items().value(Modelo());
    SetFrenteVersoTermo(ckTermos->isChecked());
    FNrPaginaImp = 0;
    if (sender != spPreviaImpressao && sender != spOk && sender && ckImpDefinitiva->isChecked() &&
        !TControleLivroMGR::PermiteImpressaoLivros(this, empresa, edDatFin->GetData(), edNumLiv->text().toInt(),
                                                   TControleLivroMGR::kLivroRazao))
        return;
    // 11. With the terms the numbering starts at the book's first page, 1
    // for a new book, the page after its last one for a book that goes on.
    if (ckTermos->isChecked()) {
        FConfig.Pagina.NumeroInicial = 1 + TControleLivroMGR::GetUltNumeroPaginaLivro(
                                               this, empresa, edNumLiv->text().toInt(), TControleLivroMGR::kLivroRazao);
        m_dadosTermo = dadosTermoRazao(ConexaoDoDono(this), empresa, edSocioResponsavelTermos->ValorInteger(),
                                       edContadorTermos->ValorInteger());
    }
    // 12. Accounts.
    if (!getAutoContas())
        return;
    wImpressaoVideo = sender == spPreviaImpressao;
    m_copyName0 = QVariant();
    m_copyName1 = QVariant();
    // 13. Cost centres.
    QString centros;
    QAbstractButton *boxCC = GetCheckBoxCC();
    if (SelecionaCentroCustos && ((boxCC && boxCC->isChecked()) || SelecionaCentroCustos->GetCheckedCount() > 0)) {
        centros = SelecionaCentroCustos->GetCheckedItens();
        if (centros.isEmpty()) {
            spCCClick();
            centros = SelecionaCentroCustos->GetCheckedItens();
        }
    }
    if (centros.isEmpty() && ckCC->isChecked() && ckLancamentoSemCC->isChecked())
        centros = QStringLiteral("0");
    // 14. Companies.
    QString empresas = QString::number(empresa);
    if (SelecionaFiliais && (ckDetalharFilial->isChecked() || SelecionaFiliais->getCountChecked() > 0)) {
        if (SelecionaFiliais->getCountChecked() == 0)
            spFiliaisClick();
        const QString marcadas = SelecionaFiliais->getCheckedItens();
        if (!marcadas.isEmpty())
            empresas = marcadas;
    }
    // 15. The readable complements of grouped online entries, for this company.
    if (!GetGrupoTipoLancamento().isEmpty() &&
        (!FComplementoOnline || FComplementoOnline->GetCodEmp() != empresa || FComplementoOnline->GetEmpresas() != empresas)) {
        delete FComplementoOnline.data();
        FComplementoOnline = TComplementoOnline::Create(this, empresa, empresas, false);
    }
    FCodEmpAgrupa = empresa;
    // 16. Dates.
    // The edits' own check also refuses a reversed period; that case is told
    // below with this screen's message, so only an impossible date stops here.
    const bool invertido = edDatIni->GetData().isValid() && edDatFin->GetData().isValid() &&
                           edDatFin->GetData() < edDatIni->GetData();
    for (TEdit_Date_Padrao_QZM *d : {edDatIni, edDatFin})
        if (!d->ValidaData(false) && !(invertido && d == edDatFin) && !d->ValidaData(true)) {
            d->setFocus();
            return;
        }
    if (edDatFin->GetData() < edDatIni->GetData()) {
        MessageDlgQZM(QStringLiteral("A data final deve ser posterior ou igual à data inicial."), mtInformation, mbOK);
        edDatFin->setFocus();
        return;
    }
    ExecutaConsulta(sender, empresas, centros);
}

bool TfrRelRazao::ExecutaConsulta(QObject *sender, const QString &empresas, const QString &centros)
{
    bool semDados = true;
    {
        // 17. Everything up to the output runs under the status window.
        auto status = TfrStatusProcesso::createStatusProcess(this, 0);
        status->setCaption(QStringLiteral("Aguarde, Executando ") + windowTitle() + QStringLiteral("..."));
        status->setPrimaryStatusLabel(QStringLiteral("Período de ") + edDatIni->text() + QStringLiteral(" até ") +
                                      edDatFin->text());
        struct Fecha {
            TfrStatusProcesso *s;
            ~Fecha() { s->Finalize(); }
        } fecha{status.get()};

        // 18. The ledger query; the on-screen button shows it in the panel,
        // which runs the query itself (and shows nothing without rows).
        FContasPlanosDAO->SetOnRazaoVideo(nullptr);
        // An output of the report engine reads the ledger a packet at a
        // time (UtilizaControlMemoryGeracao); the on-screen panel and a run
        // that only prepares the report hold it whole.
        m_emPacotes = UtilizaControlMemoryGeracao() && sender && sender != spOk;
        m_mesclou = false;
        frxFonteDados = nullptr;
        m_fonteRazao.reset();
        FContasPlanosDAO->SetTamanhoPacoteRazao(m_emPacotes ? TamanhoPacoteRazao() : 0);
        ClientDataSet &ds = FContasPlanosDAO->DataSet();
        ds.SetIndexName(QString());
        m_ultimos = MontaParametrosRazao(empresas, centros);
        bool temDados = false;
        try {
            if (sender == spOk) {
                if (FConsultaRazao)
                    FConsultaRazao->close();
                FConsultaRazao = TfrConsultaRazao::AbrirRazaoVideo(this, FContasPlanosDAO, m_ultimos);
                temDados = FConsultaRazao != nullptr;
            } else {
                temDados = m_consulta ? m_consulta(*FContasPlanosDAO, m_ultimos)
                                      : FContasPlanosDAO->getRazao(this, m_ultimos);
            }
        } catch (const ERazao &e) {
            MessageDlgQZM(e.mensagem(), mtInformation, mbOK);
            return false;
        }
        semDados = !temDados;

        // 19. Accounts with a balance and no movement.
        FEmpresaAnterior = 0;
        FCentroCustoAnterior = 0;
        FClassificacaoAnterior.clear();
        if (ckContasSemMovimento->isChecked() && sender != spOk) {
            if (!FBalanceteDAO) {
                FBalanceteDAO = TContasPlanosMGR::CreateMgr(this, false);
                FBalanceteDAO->setObjectName(QStringLiteral("FBalanceteDAO"));
            }
            FBalanceteDAO->getContasSemMovimentoRazao(this, m_ultimos);
            FBalanceteDAO->First();
            // Asked once: the merge runs at every row the report reads.
            m_classificacoesSelecionadas = SelectContas->GetClassificacaoSelecionada(PlanoEmpresa());
            // Read in packets, the merge goes on as the report reads
            // (frxDBDadosNext); an empty ledger takes every account at once.
            if (!m_emPacotes)
                MesclaTodasContasSemMovimento();
            else if (ds.IsEmpty())
                MesclaContasSemMovimento();
            semDados = ds.IsEmpty();
        }
        frxDBDados = &ds;
        if (m_emPacotes) {
            m_fonteRazao = std::make_shared<DataSetCursorSource>(
                ds, [this] { ReiniciaLeituraRazao(); }, [this] { frxDBDadosNext(); });
            frxFonteDados = m_fonteRazao.get();
        }
        ds.First();
        // 20-22. The side data of the report functions.
        MontaTotalizador();
        if ((ckMostraCC->isChecked() || Modelo() == 6) && !semDados)
            GetLancamentoCC100(empresas);
        if (ckMostraContaTitulo->isChecked())
            GetContasTitulos();
        ds.First();
    }
    // 24. Output.
    if (sender == spOk)
        return !semDados;
    if (semDados) {
        MessageDlgQZM(QStringLiteral("Não há dados a serem impressos."), mtInformation, mbOK);
        return false;
    }
    if (!sender) {
        PreparaRelatorio();
        return true;
    }
    frxCSVExport.FileName.clear();
    // 25. The CSV of the "Conta" model is split in PosProcessaExportacao,
    // before the base announces the files.
    TfrRelatorio_Contas_Zorvanta::spPreviaImpressaoClick(sender);
    m_csvConta = false;
    return true;
}

void TfrRelRazao::frxDBDadosNext()
{
    FContasPlanosDAO->ControlarMemoria();
    ChamaRazaoContaSemMovimento();
}

void TfrRelRazao::ChamaRazaoContaSemMovimento()
{
    if (ckContasSemMovimento->isChecked() && FBalanceteDAO && MesclaContasSemMovimento())
        m_mesclou = true;
    FContasPlanosDAO->pAtualizaDao();
}

bool TfrRelRazao::MesclaContasSemMovimento()
{
    if (!FBalanceteDAO)
        return false;
    return FContasPlanosDAO->getRazaoContasSemMovimento(
        FBalanceteDAO, m_classificacoesSelecionadas, ckDetalharFilial->isChecked(), ckCC->isChecked(),
        std::max(0, rgOrdemContas->ItemIndex()), FEmpresaAnterior, FCentroCustoAnterior, FClassificacaoAnterior,
        m_ultimos.participanteInicial, m_ultimos.participanteFinal, edCODEMP->ValorInteger());
}

void TfrRelRazao::MesclaTodasContasSemMovimento()
{
    if (!ckContasSemMovimento->isChecked() || !FBalanceteDAO)
        return;
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    if (ds.IsEmpty()) {
        MesclaContasSemMovimento();
        return;
    }
    // The whole ledger is walked once; the accounts are merged ahead of the
    // first row of each ledger, and the rest after the last row.
    ds.First();
    QString ordemAnterior;
    while (!ds.EOF()) {
        const QString ordem = ds.FN("BDORDEM").AsString();
        const auto marca = ds.GetBookmark();
        const bool ultima = ds.GetRecNo() == ds.RecordCount();
        if (ordem != ordemAnterior || ultima) {
            MesclaContasSemMovimento();
            ds.GotoBookmark(marca);
        }
        ordemAnterior = ordem;
        ds.Next();
    }
    ds.First();
}

void TfrRelRazao::ReiniciaLeituraRazao()
{
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    if (!m_mesclou && FContasPlanosDAO->RazaoNoPrimeiroPacote()) {
        ds.First();
        return;
    }
    // The window moved or rows were merged: the ledger is read again.
    FContasPlanosDAO->ReiniciaRazao();
    m_mesclou = false;
    FEmpresaAnterior = 0;
    FCentroCustoAnterior = 0;
    FClassificacaoAnterior.clear();
    if (ckContasSemMovimento->isChecked() && FBalanceteDAO) {
        FBalanceteDAO->First();
        if (ds.IsEmpty())
            MesclaContasSemMovimento();
    }
    ds.First();
}

void TfrRelRazao::MontaTotalizador()
{
    FDAOTotalizador->Close();
    FDAOTotalizador->ClearFieldDefs();
    FDAOTotalizador->AddFieldDef(QStringLiteral("BDDATA"), FieldType::Date);
    FDAOTotalizador->AddFieldDef(QStringLiteral("INDEX"), FieldType::Integer);
    FDAOTotalizador->CreateDataSet();
    FDAOTotalizador->SetLogChanges(false);
    if (Modelo() != 7)
        return;
    const QDate ini = edDatIni->GetData(), fin = edDatFin->GetData();
    if (!ini.isValid() || !fin.isValid())
        return;
    int i = 0;
    for (QDate m(ini.year(), ini.month(), 1); m <= fin; m = m.addMonths(1))
        FDAOTotalizador->AppendRecord({m, i++});
}

void TfrRelRazao::pExecutaRazaoVideo(const QString &sql, const QVariantList &params, TContasPlanosMGR *&mgr)
{
    if (!mgr)
        return;
    {
        auto status = TfrStatusProcesso::createStatusProcess(this, 0);
        status->setCaption(QStringLiteral("Aguarde..."));
        mgr->CommandText(sql, eaNone, false, params);
        status->Finalize();
    }
    ClientDataSet &ds = mgr->DataSet();
    if (rgOrdemImpressa->ItemIndex() == 1) {
        ds.AddIndex(QStringLiteral("iNOMCTA"), QStringLiteral("bdnome_conta;bddata;bdordsaldo"), IndexOptions{true, false});
        ds.SetIndexName(QStringLiteral("iNOMCTA"));
    }
    if (ds.IsEmpty())
        return;   // an empty result leaves no panel behind
    if (FConsultaRazao)
        FConsultaRazao->close();
    // The panel reads the rows of the manager it is given and builds its tree.
    TListaObj params2;
    params2.AddRef(mgr);
    FConsultaRazao = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaRazao"), this, params2);
    if (FConsultaRazao) {
        QMetaObject::invokeMethod(FConsultaRazao.data(), "Execute", Qt::DirectConnection);
        if (ds.IsEmpty())
            FConsultaRazao->close();
    }
}

QStringList TfrRelRazao::PosProcessaExportacao(TPrintType tipo, const QStringList &arquivos)
{
    // The CSV of the "Conta" model in files a spreadsheet opens whole; the
    // base then names every part it left on disk.
    if ((tipo == ptCSV || tipo == ptExportCSV) && m_csvConta && arquivos.size() == 1)
        return DivideCSVEmPartes(arquivos.first());
    return TfrRelatorio_Contas_Zorvanta::PosProcessaExportacao(tipo, arquivos);
}


} // namespace zorv
