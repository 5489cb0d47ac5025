// The trial balance's checks, its run and its outputs.

#include "statements/uRelBalancete.h"
#include "platform/ui/Caixas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TControleContasMGR.h"
#include "platform/accounting/TZORV_BASE_TGRPECOMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportExports.h"
#include "platform/rtl/Documentos.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TSelectContas.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "statements/BalanceteConsultas.h"
#include "statements/BalanceteFuncoes.h"
#include "statements/BalanceteMontagem.h"
#include "statements/DadosSelecaoEncerramento.h"
#include "statements/RelatoriosBalancete.h"
#include "statements/RelatoriosBalanceteNomes.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QToolButton>


namespace zorv {

namespace {

// Quotes a text for the report's expression language by doubling its inner quotes: O'Neil becomes
// 'O''Neil'. getTituloRelatorio uses it for the dates handed to StrToDate, where an undoubled
// quote would end the literal early.
QString aspas(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool ehPlanilha(TPrintType t) { return t == ptXLS || t == ptCSV || t == ptXLSX || t == ptODS; }

} // namespace

// --- the lists of a run ---------------------------------------------------------------------------------------------

QString TfrRelBalancete::getCodigoEmpresas()
{
    // The answer is settled in order of strength: the ticked branches, then the company of the
    // edit when none is ticked, and last the economic group, whose ticked companies replace either
    // of them.
    QString empresas = SelecionaFiliais->getCheckedItens();
    if (empresas.trimmed().isEmpty()) {
        // With the detail by branch on and nothing ticked, the branch selector is opened through
        // its button and the ticks are read again. So this getter can interact with the user, and
        // callers must expect the selection to differ afterwards.
        if (marcado(ckFilial)) {
            spFiliais->click();
            empresas = SelecionaFiliais->getCheckedItens();
        }
        // Still nothing ticked: the company itself is the whole list, so company 12 gives "12".
        if (empresas.trimmed().isEmpty())
            empresas = QString::number(edCODEMP->ValorInteger());
    }
    const int grupo = getCodGrupoEconomico();
    if (spGE->isEnabled() && grupo > 0) {
        // The list is fetched when empty and then kept in the member, so the user's ticks survive
        // later calls. Whoever changes the company or the group must empty it, or the old group's
        // companies would be used here.
        if (FListaDadosEmpresas.empty())
            FListaDadosEmpresas =
                TZORV_BASE_TGRPECOMGR::GetListaEmpresa(ConexaoDoDono(this), edCODEMP->GetCodigoPlanoContas(), grupo);
        const QString marcadas = TZORV_BASE_TGRPECOMGR::GetCheckedEmp(FListaDadosEmpresas);
        // A group without a ticked company leaves the branch or company list found above in force,
        // so the result does not become blank because of the group.
        if (!marcadas.trimmed().isEmpty())
            empresas = marcadas;
    }
    return empresas;
}

OpcoesBalancete TfrRelBalancete::opcoesDaTela(const QString &prCodEmp, const QString &prCodTPCC) const
{
    // ConexaoDoDono wants a non-const owner, hence the cast. The function itself assigns nothing
    // to the screen's members; a group list fetched below goes into the snapshot and is not
    // cached.
    auto *self = const_cast<TfrRelBalancete *>(this);
    OpcoesBalancete o;
    o.edCODEMP = edCODEMP->ValorInteger();
    // Without a company code the chart, cost-centre chart and tax fields keep the defaults of
    // OpcoesBalancete, as there is no register to read them from.
    if (o.edCODEMP > 0) {
        o.plano = self->edCODEMP->GetCodigoPlanoContas();
        o.planoCentroCusto = self->edCODEMP->GetCodigoPlanoCentroCustos();
        o.empresaIncorporadora = self->edCODEMP->GetIncorporadoras();
        o.planoReferencial = self->edCODEMP->GetCodigoContaReferencial();
        o.formaTributacao = edCODEMP->Campo(QStringLiteral("BDFORMATRIBUTACAO")).toInt();
    }
    o.edDatIni = edDatIni->GetData();
    o.edDatFin = edDatFin->GetData();
    o.rgContabilizacao = rgContabilizacao->ItemIndex();
    o.filiaisMarcadas = prCodEmp.isEmpty() ? SelecionaFiliais->getCheckedItens() : prCodEmp;
    o.spFiliaisEnabled = spFiliais->isEnabled();
    o.spGEEnabled = spGE->isEnabled();
    o.grupoEconomico = getCodGrupoEconomico();
    o.empresasGrupoEconomico = TZORV_BASE_TGRPECOMGR::GetCheckedEmp(FListaDadosEmpresas);
    // When a group is chosen but the cached list yields no ticked company, a fresh list is fetched
    // and its own ticks are used. The button's enabled state is not tested here; it travels apart
    // in spGEEnabled, whereas getCodigoEmpresas requires it.
    if (o.grupoEconomico > 0 && o.empresasGrupoEconomico.isEmpty())
        o.empresasGrupoEconomico = TZORV_BASE_TGRPECOMGR::GetCheckedEmp(TZORV_BASE_TGRPECOMGR::GetListaEmpresa(
            ConexaoDoDono(self), edCODEMP->GetCodigoPlanoContas(), o.grupoEconomico));
    o.edCODCTAINI = edCODCTAINI->ValorInteger();
    o.edCODCTAFIN = edCODCTAFIN->ValorInteger();
    o.niveis = getNiveisSelecionado(tnsPlanoContas);
    o.niveisSecundario = getNiveisSelecionado(tnsPlanoSecundario);
    // Starts true and falls at the first unticked level. With levels 1, 2 and 3 and only 2
    // unticked, niveisMarcados holds "1" and "3" and this is false; an empty list leaves it true.
    o.todosNiveisMarcados = true;
    for (int i = 0; i < clNivelConta->count(); ++i) {
        if (clNivelConta->item(i)->checkState() == Qt::Checked)
            o.niveisMarcados << clNivelConta->item(i)->text();
        else
            o.todosNiveisMarcados = false;
    }
    o.cbNegritarNivel = cbNegritarNivel->currentIndex();
    o.rgOrdemContas = rgOrdemContas->ItemIndex();
    // One flag per row, in row order, ticked or not. The reader finds a choice by its position, so
    // reordering or inserting rows in clImpCta changes what each index means.
    for (int i = 0; i < clImpCta->count(); ++i)
        o.clImpCta << (clImpCta->item(i)->checkState() == Qt::Checked);
    o.ckFilial = marcado(ckFilial);
    o.ckFilialEnabled = ckFilial->isEnabled();
    o.ckCNPJFil = marcado(ckCNPJFil);
    o.ckCtaSemSaldo = marcado(ckCtaSemSaldo);
    o.ckTodasContas = marcado(ckTodasContas);
    o.ckDestacaAnalitica = marcado(ckDestacaAnalitica);
    o.ckPulLin = marcado(ckPulLin);
    o.ckPulPagGrup = marcado(ckPulPagGrup);
    o.ckQuebraLinha = marcado(ckQuebraLinha);
    o.ckFormulas = marcado(ckFormulas);
    o.ckSomarFormulas = marcado(ckSomarFormulas);
    o.ckIgnoraZeramento = marcado(ckIgnoraZeramento);
    o.ckIgnoraSalAnt = marcado(ckIgnoraSalAnt);
    o.ckMostraContaComp = marcado(ckMostraContaComp);
    o.ckConsolidada = marcado(ckConsolidada);
    o.ckControlaCtaObrig = marcado(ckControlaCtaObrig);
    o.ckSomenteContasObrigatorias = marcado(ckSomenteContasObrigatorias);
    o.ckDetalharParticipante = marcado(ckDetalharParticipante);
    o.ckAgruparPorCNPJ = marcado(ckAgruparPorCNPJ);
    o.ckAgruparPorCPF = marcado(ckAgruparPorCPF);
    o.ckCPFCNPJParticipante = marcado(ckCPFCNPJParticipante);
    o.ckContasReferenciais = marcado(ckContasReferenciais);
    o.ckResumo = marcado(ckResumo);
    o.ckSomaForResumo = marcado(ckSomaForResumo);
    o.ckTotBaixo = marcado(ckTotBaixo);
    o.ckLinhasZebradas = marcado(ckLinhasZebradas);
    o.ckContabilizacaoTitulo = marcado(ckContabilizacaoTitulo);
    o.ckDataUltLancamento = marcado(ckDataUltLancamento);
    o.ckCsvCabecalho = marcado(ckCsvCabecalho);
    o.ckBalanceteMensal = marcado(ckBalanceteMensal);
    o.ckCC = marcado(ckCC);
    o.ckLancamentoSemCC = marcado(ckLancamentoSemCC);
    o.ckPularPaginaCC = marcado(ckPularPaginaCC);
    o.ckImprimirNiveisCC = marcado(ckImprimirNiveisCC);
    o.ckTotalizaCC = marcado(ckTotalizaCC);
    o.cbNivelTotalizacaoCC = cbNivelTotalizacaoCC->currentIndex();
    o.ckConsolidaConformeFiltro = marcado(ckConsolidaConformeFiltro);
    o.ckLancCCSemFiltro = marcado(ckLancCCSemFiltro);
    o.rgModeloCC = rgModeloCC->ItemIndex();
    // A disabled group is passed as -1 whatever button it still shows, so a leftover choice is not
    // taken for a real one. The model above is copied even while its group is disabled.
    o.rgImpContaCC = rgImpContaCC->isEnabled() ? rgImpContaCC->ItemIndex() : -1;
    // Taken as given: unlike the branches, an empty cost-centre list is not filled from the ticks
    // here. The caller must pass the ticked centres if they are to count.
    o.centrosCustoMarcados = prCodTPCC;
    o.spCCEnabled = ckCCPossivel();
    o.ckDetalharEmpreendimento = marcado(ckDetalharEmpreendimento);
    o.ckDetalharUnidadeImobiliaria = marcado(ckDetalharUnidadeImobiliaria);
    o.ckMostrarPropUnidade = marcado(ckMostrarPropUnidade);
    o.ckDetalharCCEmpreend = marcado(ckDetalharCCEmpreend);
    // A multiple selection wins over the typed code: codes 3 and 7 selected give "3,7" even if the
    // edit shows 5. Without a selection a typed 5 gives "5", and zero or less gives an empty text.
    auto lista = [](const TEdit_Codigo_Search_QZM *e) {
        QStringList l;
        for (int c : e->GetMultiSelecao())
            l << QString::number(c);
        if (l.isEmpty() && e->ValorInteger() > 0)
            l << QString::number(e->ValorInteger());
        return l.join(QLatin1Char(','));
    };
    o.edEmpreendimento = lista(edEmpreendimento);
    o.edUnidImobiliaria = lista(edUnidImobiliaria);
    o.edCodTipoLancamento = edCodTipoLancamento->ValorInteger();
    // Here the typed code and the multiple selection stay in separate fields. An empty
    // tiposLancamentoMarcados means no multiple selection was made, and edCodTipoLancamento may
    // still hold a single type.
    QStringList tipos;
    for (int c : edCodTipoLancamento->GetMultiSelecao())
        tipos << QString::number(c);
    o.tiposLancamentoMarcados = tipos.join(QLatin1Char(','));
    o.ckExtenso = marcado(ckExtenso);
    o.edExtenso = edExtenso->ValorInteger();
    o.moeda = FCodigoIndice;
    o.idioma = FCodigoIdioma;
    o.planoSecundario = getCodigoPlanoSecundario();
    o.tipoPlanoSecundario = FTipoPlanoSecundario;
    o.relatorioMatricial = FMatricial;
    // The chosen closings are copied only while the option is ticked, so a selection left over
    // from an earlier use does not affect a run that has it unticked.
    if (marcado(ckIgnoraZeramento) && FDadosZeramentos)
        o.zeramentosIgnorados = FDadosZeramentos->Zeramentos();
    return o;
}

// --- the checks ---------------------------------------------------------------------------------------------------------

bool TfrRelBalancete::getInconsistencias(const QString &prCodEmp, const QString &prCodTPCC)
{
    // Stays false until the data assembly answers, so every early return below reaches the closing
    // step as a run without data.
    bool temDados = false;
    // Both flags may still describe the previous run. Clearing them before the first check keeps a
    // run that stops early from being judged by old data in fechaExecucao and
    // ListaContasSemReferencial.
    m_secundarioRespondido = false;
    m_montagemDaExecucao = false;
    // The stopwatch covers the checks too, including the time the user takes to answer their
    // questions.
    m_cronometro.start();
    // The closing step runs however the checks end.
    struct Fechamento {
        TfrRelBalancete *tela;
        // A reference, so the destructor sees the final value and not the false it started with.
        // The object is declared after temDados and is therefore destroyed before it, which keeps
        // the reference valid.
        bool &dados;
        ~Fechamento() { tela->fechaExecucao(dados); }
    } fechamento{this, temDados};

    // 1.
    AtualizaDadosZeramento();
    // With a secondary chart chosen, the account's classification there is preferred; if the
    // lookup gives none, the company's own chart answers. Both ends of the range go through this,
    // and step 9 compares the two results.
    auto classificacao = [this](int conta) {
        if (getCodigoPlanoSecundario() > 0)
            if (auto cls = classificacaoUnicaSecundario(ConexaoDoDono(this), getCodigoPlanoSecundario(), conta))
                return *cls;
        return TContasPlanosMGR::GetCampoConta(this, edCODEMP->GetCodigoPlanoContas(), conta, QStringLiteral("BDCTALON"))
            .toString();
    };
    const QString clsInicial = classificacao(edCODCTAINI->ValorInteger());
    const QString clsFinal = classificacao(edCODCTAFIN->ValorInteger());

    // 2.
    m_status = TfrStatusProcesso::createStatusProcess(this, 0);
    // The status window opened here is owned by m_status and closed by fechaExecucao, so the
    // checks below can return without closing it themselves.
    m_status->setPrimaryStatusLabel(QStringLiteral("Período de ") + edDatIni->Texto() + QStringLiteral(" até ") +
                                    edDatFin->Texto());

    // 3.
    if (marcado(ckFormulas) && marcado(ckControlaCtaObrig)) {
        // Formulas and the mandatory-accounts control exclude each other. Any answer but yes ends
        // the run.
        if (DlgConfSimNao(QStringLiteral("Ao gerar o relatório com \"Fórmulas\", não deve marcar a opção \"Controlar "
                                         "contas obrigatórias\".\rDesmarcar e continuar?")) != mrYes)
            return false;
        // The control itself is unticked, not just a local copy, so the snapshots taken in steps 6
        // and 10 read it as off. Its click handler is then called so that whatever depends on the
        // option follows.
        ckControlaCtaObrig->setChecked(false);
        ckControlaCtaObrigClick();
    }
    if (RecusaContasReferenciais())
        return false;

    // 4.
    const QString empresas = getCodigoEmpresas();

    // 5. Every branch must use the chart of the company.
    if (getCodGrupoEconomico() == 0) {
        // Applied only without an economic group. All the branches that differ are gathered first,
        // so the user gets one message listing them as "code - name" and not one message per
        // branch.
        const int plano = edCODEMP->GetCodigoPlanoContas();
        auto *mgr = TContasPlanosMGR::CreateMgr(this, false);
        QString linhas;
        if (mgr->GetPlanoContasEmpresas(empresas)) {
            ClientDataSet &ds = mgr->DataSet();
            for (ds.First(); !ds.Eof(); ds.Next())
                if (ds.FN("BDCODPLAPADRAO").AsInteger() != plano)
                    linhas += QString::number(ds.FN("BDCODEMPFILIAL").AsInteger()) + QStringLiteral(" - ") +
                              ds.FN("BDNOMEMP").AsString() + QStringLiteral("\r");
        }
        // Freed by hand before the message and the return. A return added inside the block above
        // would skip this line and leave the manager behind.
        delete mgr;
        if (!linhas.isEmpty()) {
            MessageDlgQZM(QStringLiteral("Verificar o cadastro da filial \r") + linhas +
                              QStringLiteral("ela está com plano de contas diferente do cadastrado na matriz"),
                          mtConfirmation, mbOK);
            return false;
        }
    }

    // 6. One "tomador" per development for the detail by cost centre and development.
    if (marcado(ckDetalharCCEmpreend)) {
        Connection &c = ConexaoDoDono(this);
        // A snapshot is taken just to get the developments in their normal form, a comma list
        // built from the multiple selection or the typed code: "3,7" becomes the numbers 3 and 7.
        const OpcoesBalancete o = opcoesDaTela(prCodEmp, prCodTPCC);
        QList<int> empreend;
        for (const QString &p : o.edEmpreendimento.split(QLatin1Char(','), Qt::SkipEmptyParts))
            empreend << p.trimmed().toInt();
        if (empreendimentosComTomadorRepetido(c, edCODEMP->ValorInteger(), empreend)) {
            MessageDlgQZM(QStringLiteral("Existe mais de um empreendimento com o mesmo tomador informado no cadastro "
                                         "de empreendimentos imobiliários.\rCom a opção \"^Detalhar por centro de "
                                         "custo e empreendimento/unidade imobiliária\" marcada,o tomador deverá ser "
                                         "diferente para cada empreendimento."),
                          mtConfirmation, mbOK);
            return false;
        }
    }

    // 7. The date edits' own checks.
    for (TEdit_Date_Padrao_QZM *d : {edDatIni, edDatFin})
        if (!d->GetData().isValid() && !d->ValidaData(true)) {
            // A valid date skips ValidaData, so only a missing or bad one gets its own check. The
            // initial date comes first, and the focus goes to the first edit that fails. The
            // comparison in step 8 relies on both having passed.
            d->setFocus(Qt::OtherFocusReason);
            return false;
        }
    // 8.
    if (edDatFin->GetData() < edDatIni->GetData()) {
        // Equal dates pass, so a period of a single day can be printed; 31/01 to 30/01 stops here.
        DlgWarOk(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
        edDatFin->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // 9. Ordinal order, as the chart sorts its classifications.
    if (QString::compare(clsInicial, clsFinal, Qt::CaseSensitive) > 0) {
        // The classifications are compared, not the account codes: account 500 classified "1.1" up
        // to account 20 classified "2.1" is a valid range. The comparison is by character, so
        // "1.1.2" comes after "1.1.10". Equal ends pass.
        MessageDlgQZM(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."), mtInformation, mbOK);
        edCODCTAFIN->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // 10.
    temDados = MontaDados(opcoesDaTela(prCodEmp, prCodTPCC));
    return temDados;
}

bool TfrRelBalancete::MontaDados(const OpcoesBalancete &opcoes)
{
    // One assembly is kept at a time, and it outlives the run because the report, its functions
    // and the click handling read from it. Pointers into the previous one end here; executaSaida
    // sets frxDBDados and FFuncoes again after a run with data.
    delete FMontagem;
    FMontagem = new TBalanceteMontagem(ConexaoDoDono(this), opcoes, this);
    // Set before Executar, so the flag says whose data FMontagem holds, not that the assembly
    // succeeded. ListaContasSemReferencial therefore also tests whether the data set is active.
    m_montagemDaExecucao = true;
    FMontagem->setObjectName(QStringLiteral("FMontagem"));
    // The assembly knows no controls: when it needs a selection it calls back, the screen opens
    // its selector and returns the ticks. These functions capture this screen, which must live as
    // long as FMontagem.
    FMontagem->onSelecionarFiliais = [this] {
        spFiliais->click();
        return SelecionaFiliais->getCheckedItens();
    };
    FMontagem->onSelecionarCentrosCusto = [this](const QString &empresas) {
        spCC->click();
        return SelecionaCentroCustos->GetCheckedItensLancamento(this, edCODEMP->GetCodigoPlanoCentroCustos(), true,
                                                                 empresas);
    };
    // The company's mandatory accounts: its own choice over the chart's flag.
    FMontagem->onContasObrigatorias = [this](int empresa, int plano) {
        return TControleContasMGR::GetContasObrigatorias(ConexaoDoDono(this), empresa, plano);
    };
    try {
        const bool dados = FMontagem->Executar(opcoes.filiaisMarcadas, opcoes.centrosCustoMarcados);
        // Read only after a normal return. If Executar throws, the flag keeps the false set by
        // getInconsistencias, and fechaExecucao adds its "no data" message after the error text.
        m_secundarioRespondido = FMontagem->paradoPeloPlanoSecundario();
        return dados;
    } catch (const EBalancete &e) {
        // An EBalancete is a refusal meant for the user: it is shown and becomes "no data". The
        // repeated-tomador text gets the same box as step 6 of the checks. Other exception types
        // pass through to spPreviaImpressaoClick.
        const QString texto = e.mensagem();
        if (texto == TBalanceteMontagem::mensagemTomador())
            MessageDlgQZM(texto, mtConfirmation, mbOK);
        else
            DlgWarOk(texto);
        return false;
    }
}

void TfrRelBalancete::fechaExecucao(bool temDados)
{
    // Runs from the destructor in getInconsistencias, also while an exception is unwinding.
    // Nothing thrown may leave this function, because an exception escaping that destructor
    // terminates the program.
    QStringList partes;
    if (marcado(ckFilial))
        partes << QStringLiteral("Filial");
    if (marcado(ckDetalharParticipante))
        partes << QStringLiteral("Participante");
    if (marcado(ckCC))
        partes << QStringLiteral("Centro de custo - %1").arg(rgModeloCC->ItemIndex());
    // Kept without the measured time, so the same options give the same text on each run: "Tempo
    // do balancete (Filial,Centro de custo - 1): " with both options and model 1. The milliseconds
    // go only to the log line.
    m_textoTempo = QStringLiteral("Tempo do balancete ") +
                   (partes.isEmpty() ? QString() : QStringLiteral("(") + partes.join(QLatin1Char(',')) + QStringLiteral(")")) +
                   QStringLiteral(": ");
    qInfo().noquote() << m_textoTempo + QString::number(m_cronometro.elapsed()) + QStringLiteral(" ms");
    // Null when the run ended before step 2 created the window. It is closed before the message
    // below, so the two are not on screen together.
    if (m_status) {
        m_status->Finalize();
        m_status.reset();
    }
    // The message is held back in one case without data: a secondary chart is chosen and the
    // assembly reported stopping because of it. A run stopped by a failed check shows that check's
    // message first and then this one.
    if (!temDados && (getCodigoPlanoSecundario() == 0 || !m_secundarioRespondido))
        DlgInfOk(QStringLiteral("Não há dados a serem impressos."));
}

// --- the output run -----------------------------------------------------------------------------------------------------

void TfrRelBalancete::spPreviaImpressaoClick(QObject *sender)
{
    try {
        executaSaida(sender);
    } catch (const std::exception &e) {
        // A report function called without its argument is explained to the user and ends there.
        // Any other error is rethrown with a bare throw, which keeps its original type for the
        // caller.
        if (!TrataExceptionExtenso(QString::fromUtf8(e.what())))
            throw;
    }
}

bool TfrRelBalancete::executaSaida(QObject *sender)
{
    if (!sender)
        return false;
    // 2.
    if (marcado(ckDataUltLancamento) &&
        DlgConfSimNao(QStringLiteral("Ao selecionar a opção “^Data do último lançamento”, a emissão do relatório pode "
                                     "levar mais tempo. Deseja continuar?")) != mrYes) {
        // The checks have not started yet, so fechaExecucao will not speak for this refusal; the
        // usual closing message is given here.
        DlgInfOk(QStringLiteral("Não há dados a serem impressos."));
        return false;
    }
    // 3. The CSV without page breaks is the plain CSV, post-processed
    // (step 10) as soon as it is written, before its files are announced.
    m_posProcessarCSV = false;
    if (sender == spExportaCSVSemQuebraPag) {
        // The button is swapped for the plain CSV one, so the print type and the report base see
        // an ordinary CSV export. This flag alone carries the difference to PosProcessaExportacao.
        m_posProcessarCSV = true;
        sender = spExportaCSV;
    }
    const QScopedValueRollback<bool> umaSaida(m_posProcessarCSV);
    bool ok = false;
    {
        // 4.
        if (!getAutoContas())
            return false;
        // 5.
        SelectContas->Load();
        // 6.
        const QString empresas = getCodigoEmpresas();
        // The centres are looked up for the companies just computed, and only with the cost-centre
        // option on; otherwise the list is empty and the run does not filter by them.
        const QString centros =
            marcado(ckCC) ? SelecionaCentroCustos->GetCheckedItensLancamento(this, edCODEMP->GetCodigoPlanoCentroCustos(),
                                                                             true, empresas)
                          : QString();
        // Read after getCodigoEmpresas, which may have opened the branch selector, so branches
        // ticked there are included. Moving this line up would lose them.
        const QString filiais = SelecionaFiliais->getCheckedItens();
        // 7.
        if (getInconsistencias(filiais, centros)) {
            frxDBDados = &FMontagem->Dados();
            // The functions object is created at the first run with data and reused; the calls
            // below refresh everything it holds from a run. Its options come from the assembly, so
            // they match the data even if a control changes later.
            if (!FFuncoes) {
                FFuncoes = new TBalanceteFuncoes(this);
                FFuncoes->setObjectName(QStringLiteral("FFuncoes"));
            }
            FFuncoes->setOpcoes(FMontagem->opcoes());
            FFuncoes->setMontagem(FMontagem);
            FFuncoes->setConexao(&ConexaoDoDono(this));
            if (marcado(ckExtenso) && edExtenso->ValorInteger() > 0)
                FMontagem->CreateCloneDAO();
            // Must precede GetPrintType: the print type is derived from the button, and both the
            // functions and the column model below depend on it.
            ResetPrintType(sender);
            FFuncoes->setTipoImpressao(GetPrintType());
            // Model 2, one column per cost centre, goes out only as a spreadsheet. A spreadsheet
            // button prints it from DadosBalancete; with any other button the user must agree to
            // an export, or nothing is printed.
            if (rgModeloCC->isEnabled() && rgModeloCC->ItemIndex() == 2) {
                if (ehPlanilha(GetPrintType())) {
                    frxDBDados = &FMontagem->DadosBalancete();
                    TfrRelatorio_Contas_Zorvanta::spPreviaImpressaoClick(sender);
                } else if (DlgConfSimNao(QStringLiteral("Você selecionou a opção \"Centro de custo por coluna\", para "
                                                        "imprimir esta opção é necessário exportar para planilha "
                                                        "eletrônica, deseja continuar e exportar?")) == mrYes) {
                    // From here the clicked button no longer counts: both the print type and the
                    // base's run use the XLSX export without page breaks.
                    ResetPrintType(spExportaExcelXLSXSemQuebraPag);
                    frxXLSXExport.EmptyLines = false;
                    frxXLSXExport.PageBreaks = false;
                    frxXLSExport.EmptyLines = false;
                    frxXLSExport.SuppressPageHeadersFooters = true;
                    frxODSExport.EmptyLines = false;
                    frxODSExport.SingleSheet = true;
                    frxCSVExport.SuppressPageHeadersFooters = true;
                    TfrRelatorio_Contas_Zorvanta::spPreviaImpressaoClick(spExportaExcelXLSXSemQuebraPag);
                } else {
                    DlgInfOk(QStringLiteral("Não há dados a serem impressos."));
                }
            } else {
                TfrRelatorio_Contas_Zorvanta::spPreviaImpressaoClick(sender);
            }
            // True means the checks passed and there was data, also when the user declined the
            // export by column.
            ok = true;
        }
        // 8.
        if (marcado(ckContasReferenciais))
            ListaContasSemReferencial();
    }
    return ok;
}

QStringList TfrRelBalancete::CabecalhoCSV()
{
    QStringList linhas;
    // The base's version is named explicitly because this class overrides getNomeEmpresa to return
    // the economic group's line, empty when there is no group. The result has one to three lines,
    // as the title is added in every case.
    const QString empresa = TfrRelatorio_Contas_Zorvanta::getNomeEmpresa();
    if (!empresa.isEmpty())
        linhas << QString::number(edCODEMP->ValorInteger()) + QStringLiteral(" - ") + empresa;
    // The group line and the title are templates with [expressions] meant for the report. A CSV
    // has nothing to evaluate them, so AvaliaTitulo turns them into plain text first.
    if (const QString grupo = getNomeEmpresa(); !grupo.isEmpty())
        linhas << AvaliaTitulo(grupo, false);
    linhas << AvaliaTitulo(getTituloRelatorio(), false);
    return linhas;
}

void TfrRelBalancete::AcrescentaCabecalhoCSV(const QString &arquivo, const QStringList &cabecalho)
{
    // Streamed: a part may hold a million lines.
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw EReport(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo));
    // The byte order mark stays the first thing in the file; the header
    // lines end as the file's own lines do.
    static const QByteArray bom("\xEF\xBB\xBF");
    // peek leaves the read position at the start, so the whole file is still copied later. The
    // first 64 KB are enough to recognise the byte order mark and the line ending.
    const QByteArray inicio = entrada.peek(64 * 1024);
    const bool comBom = inicio.startsWith(bom);
    // Skipped in the input because topo already begins with it; otherwise a second mark would land
    // in the middle of the file, after the header.
    if (comBom)
        entrada.read(bom.size());
    // Plain "\n" is used only if the sample has line feeds and no "\r\n". An empty file or one
    // without a line break gets "\r\n".
    const QByteArray fimLinha = inicio.contains("\n") && !inicio.contains("\r\n") ? QByteArray("\n") : QByteArray("\r\n");
    const QChar sep = frxCSVExport.Separator;
    QByteArray topo = comBom ? bom : QByteArray();
    for (QString linha : cabecalho) {
        // One cell per line, quoted when it holds the separator or a quote.
        if (linha.contains(sep) || linha.contains(QLatin1Char('"')))
            linha = QLatin1Char('"') + linha.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        topo += linha.toUtf8() + fimLinha;
    }
    QSaveFile saida(arquivo);
    // The input is this same path. QSaveFile writes to a temporary file until commit, so the
    // original can be read while its replacement is being built. A short write counts as a
    // failure.
    bool ok = saida.open(QIODevice::WriteOnly) && saida.write(topo) == topo.size();
    while (ok && !entrada.atEnd()) {
        const QByteArray bloco = entrada.read(1024 * 1024);
        // An empty block before the end is a read error. Treating it as a failure also ends the
        // loop, which would otherwise spin without advancing.
        ok = !bloco.isEmpty() && saida.write(bloco) == bloco.size();
    }
    // Closed before commit, which puts the temporary file in this one's place; Windows refuses to
    // replace a file that is still open.
    entrada.close();
    // Nothing replaces the export unless the whole file was written.
    if (!ok || !saida.commit())
        throw EReport(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

void TfrRelBalancete::ListaContasSemReferencial()
{
    // Cleared even if the run stopped, so warnings from an earlier run do not stay on the list.
    Inconsistencias_QZM->Clear();
    // Only accounts the run found with a balance or movement are worth a
    // warning; a run stopped by its checks found none.
    QList<int> comSaldo;
    // The set answers whether an account was already taken, while the list keeps the order in
    // which the rows came.
    QSet<int> vistas;
    if (m_montagemDaExecucao && FMontagem) {
        ClientDataSet &ds = FMontagem->DadosBalancete();
        if (ds.Active()) {
            for (ds.First(); !ds.EOF(); ds.Next()) {
                if (ds.FN("BDTIPCTA").AsInteger() != 1)
                    continue;
                // One figure other than zero is enough. An account with opening 0, debit 50,
                // credit 50 and closing 0 counts because it moved, although both balances are
                // zero.
                bool figuras = false;
                for (const char *v : {"BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE", "BDSALDO_ATUAL"})
                    figuras = figuras || !ds.FN(v).AsCurrency().isZero();
                const int conta = int(ds.FN("BDCODCTA").AsInteger());
                // The same account can come on several rows, for example one per branch; it is
                // warned about once.
                if (figuras && !vistas.contains(conta)) {
                    vistas.insert(conta);
                    comSaldo << conta;
                }
            }
            // The loop leaves the cursor past the last row. It is put back for the next reader of
            // this shared data set.
            ds.First();
        }
    }
    const int plano = edCODEMP->GetCodigoPlanoContas();
    const int ref = edCODEMP->GetCodigoContaReferencial();
    for (const int conta : contasSemPreparacaoReferencial(ConexaoDoDono(this), plano, ref, edDatIni->GetData().year(),
                                                          comSaldo)) {
        // The account number travels with the warning as CONTA, so the double click offered in the
        // text can tell which account to open without parsing the message.
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("A conta contábil ") + QString::number(conta) +
                                             QStringLiteral(" apresenta saldo e/ou movimentação,") +
                                             QStringLiteral(" mas não possui preparação de conta referencial. Verifique a "
                                                            "preparação antes de prosseguir. Para ajustar, dê um duplo clique."),
                                         nullptr, QJsonObject{{QStringLiteral("CONTA"), conta}});
    }
    if (Inconsistencias_QZM->Count() > 0)
        Inconsistencias_QZM->Execute();
}

// --- CSV ------------------------------------------------------------------------------------------------------------------

QStringList TfrRelBalancete::PosProcessaExportacao(TPrintType tipo, const QStringList &arquivos)
{
    // Both CSV types are handled entirely here; the base's post-processing is called for the other
    // formats only.
    if (tipo != ptCSV && tipo != ptExportCSV)
        return TfrRelatorio_Contas_Zorvanta::PosProcessaExportacao(tipo, arquivos);
    // 10. The header lines go on top of every file once the parts are cut,
    // each part leaving room for them under the line limit.
    const QStringList cabecalho = marcado(ckCsvCabecalho) ? CabecalhoCSV() : QStringList();
    QStringList saida = arquivos;
    // Cutting needs the single file of the run without page breaks; an export that already
    // produced several files is left as it is. The parts replace the original in the returned
    // list, so the header below and the caller work on them.
    if (m_posProcessarCSV && arquivos.size() == 1)
        saida = DivideCSVEmPartes(arquivos.first(), cabecalho.size());
    if (!cabecalho.isEmpty())
        for (const QString &arquivo : saida)
            AcrescentaCabecalhoCSV(arquivo, cabecalho);
    return saida;
}


bool TfrRelBalancete::TrataExceptionExtenso(const QString &mensagem)
{
    // The exception arrives as text only, so it is recognised by its wording. If the phrase raised
    // by the report changes, this must change with it, or the user gets the raw error.
    if (!mensagem.contains(QStringLiteral("Sem parâmetros suficientes")))
        return false;
    static const QList<QPair<QString, QString>> funcoes = {
        {QStringLiteral("SALANT_CTA()"), QStringLiteral("Conta")},   {QStringLiteral("SALATU_CTA()"), QStringLiteral("Conta")},
        {QStringLiteral("SALDEB_CTA()"), QStringLiteral("Conta")},   {QStringLiteral("SALCRE_CTA()"), QStringLiteral("Conta")},
        {QStringLiteral("SALMOV_CTA()"), QStringLiteral("Conta")},   {QStringLiteral("SALANT_FOR()"), QStringLiteral("Fórmula")},
        {QStringLiteral("SALATU_FOR()"), QStringLiteral("Fórmula")}, {QStringLiteral("SALMOV_FOR()"), QStringLiteral("Fórmula")},
        {QStringLiteral("GER_EXTENSO()"), QStringLiteral("Conta ou Fórmula")}};
    // A message naming SALMOV_FOR() yields "Expressão [SALMOV_FOR()] Fórmula não informada." A
    // function missing from the table returns false, and the caller rethrows the error.
    for (const auto &[nome, tipo] : funcoes)
        if (mensagem.contains(nome, Qt::CaseInsensitive)) {
            DlgWarOk(QStringLiteral("Expressão [") + nome.toUpper() + QStringLiteral("] ") + tipo +
                     QStringLiteral(" não informada."));
            return true;
        }
    return false;
}

// --- title, names, template, functions --------------------------------------------------------------------------------------

QString TfrRelBalancete::getTituloRelatorio()
{
    // A title template (not a single expression): language items and dates
    // as [expressions] the report evaluates, plain texts as they are.
    FTituloFormula = false;
    auto item = [](const char *chave) { return QStringLiteral("[CampoIdiomaItens(<%1>)]").arg(QLatin1String(chave)); };
    // The date goes in as text and is formatted by the report in the chosen language. 01/02/2024
    // gives StrToDate('01/02/2024') inside a FormatDateTime whose mask is the C_FORMATO_DATA item.
    auto data = [](const QString &texto) {
        return QStringLiteral("[FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate(%1))]").arg(aspas(texto));
    };
    TListaFiliais *lista = SelecionaFiliais->getFiliais();
    // Consolidated means every branch ticked, with at least one in the list, no detail by branch
    // and the selector usable. With 3 branches, 3 ticks qualify and 2 do not; the count test keeps
    // an empty list from passing as 0 of 0.
    const bool consolidado = lista && lista->Count() > 0 && SelecionaFiliais->getCountChecked() == lista->Count() &&
                             !marcado(ckFilial) && spFiliais->isEnabled();
    const QString livro = getTituloContabilizacao(rgContabilizacao->ItemIndex(), marcado(ckContabilizacaoTitulo));
    // The referential title wins over the bookkeeping one, and both are fixed Portuguese texts
    // that include livro. Only the plain title comes from the language items, and it leaves livro
    // out.
    QString texto;
    if (marcado(ckContasReferenciais))
        texto = QStringLiteral("Balancete Referencial") + livro + (consolidado ? QStringLiteral(" Consolidado") : QString());
    else if (marcado(ckContabilizacaoTitulo))
        texto = QStringLiteral("Balancete") + livro + (consolidado ? QStringLiteral(" consolidado") : QString());
    else
        texto = consolidado ? item("C_TITULO_BALANCETE_CONSOLIDADO") : item("C_TITULO_BALANCETE");
    return texto + QStringLiteral(" ") + item("C_FROM") + QStringLiteral(" ") + data(edDatIni->GetData_DiaMesAno(true)) +
           QStringLiteral(" ") + item("C_TO") + QStringLiteral(" ") + data(edDatFin->GetData_DiaMesAno(true));
}

QString TfrRelBalancete::getNomeEmpresa()
{
    // An empty result means no group: no menu, nothing checked, or the "NENHUM" entry.
    // CabecalhoCSV relies on this to leave the line out. The number before the group's name is the
    // company code of the edit.
    QAction *a = agGE ? agGE->checkedAction() : nullptr;
    if (!a || a->objectName().toUpper().contains(QLatin1String("NENHUM")))
        return QString();
    return QStringLiteral("[UpperCase(CampoIdiomaItens(<C_GRUPO_ECONOMICO>))]: ") +
           QString::number(edCODEMP->ValorInteger()) + QStringLiteral(" - ") + a->text();
}

QString TfrRelBalancete::GetNomeArquivoPDF()
{
    // Company 'ABC', January 2024 and accounts 1 to 999 give
    // Balancete_ABC_20240101_20240131_1_999. The year-first dates have no slashes, which a file
    // name could not hold, and sort by period.
    return QStringLiteral("Balancete") + QStringLiteral("_") + edCODEMP->Campo(QStringLiteral("BDAPEEMP")).toString().trimmed() +
           QStringLiteral("_") + edDatIni->GetData().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_") +
           edDatFin->GetData().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_") + fSohNumeros(edCODCTAINI->Codigo()) +
           QStringLiteral("_") + fSohNumeros(edCODCTAFIN->Codigo());
}

QString TfrRelBalancete::ObservacaoProtocolo()
{
    return QStringLiteral("De: ") + edDatIni->GetData().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até: ") +
           edDatFin->GetData().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TfrRelBalancete::fNameFormRel() { return QString::fromLatin1(kRelBalanceteTemplate); }

ReportDefinition TfrRelBalancete::GetDefinicaoRelatorio()
{
    // Before the first assembly there are no data sets to describe, so the base's definition is
    // used.
    if (!FMontagem)
        return TfrRelatorio_Contas_Zorvanta::GetDefinicaoRelatorio();
    // The sources are pointers into FMontagem, so a definition built here must not be used after
    // MontaDados replaces that object.
    FontesModeloBalancete fontes;
    fontes.resumo = &FMontagem->cdsResumoTotais();
    fontes.resumoDebitos = &FMontagem->cdsResumoDebitos();
    fontes.resumoCreditos = &FMontagem->cdsResumoCreditos();
    fontes.contasObrigatorias = &FMontagem->ContasObrigatorias();
    fontes.pivo = FMontagem->Pivo();
    // This screen's NomeEmpresa is the economic group's line: the company
    // itself heads every page from the register.
    fontes.nomeEmpresa = TfrRelatorio_Contas_Zorvanta::getNomeEmpresa();
    if (marcado(ckExtenso) && edExtenso->Encontrado())
        fontes.textoExtenso = edExtenso->Campo(QStringLiteral("BDTEXTO")).toString();
    // The layout follows the options stored with the data, not the controls, so the columns match
    // the rows even if the user changes the screen after the run.
    return ModeloBalancete(FMontagem->opcoes(), fontes);
}

QVariant TfrRelBalancete::UserFunction(const QString &methodName, const QVariantList &params)
{
    // The trial balance's functions get the first say; a name they do not answer goes to the base.
    // Before the first run with data there is no functions object and the base answers alone.
    if (FFuncoes) {
        QVariant resposta;
        if (FFuncoes->Responde(methodName, params, resposta))
            return resposta;
    }
    return TfrRelatorio_Contas_Zorvanta::UserFunction(methodName, params);
}

void TfrRelBalancete::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // The base runs first, so the two names below override whatever it put in value; called last,
    // it could overwrite them.
    TfrRelatorio_Contas_Zorvanta::frxUserDataSetGetValue(name, value);
    // Names match in any letter case. The accented one needs a UTF-16 literal, since QLatin1String
    // would read the UTF-8 bytes of "Ô" as two characters and not match.
    const QString nome = name.toUpper();
    if (nome == QStringLiteral("GRUPO ECONÔMICO"))
        value = getCodGrupoEconomico();
    else if (nome == QLatin1String("EXTENSO"))
        value = marcado(ckExtenso);
}

} // namespace zorv
