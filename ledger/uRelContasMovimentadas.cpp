/*
 * Gathers the filters of a report of accounts with movement, reads its rows and lays them out.
 * Choosing a chart opens the account edits, and the account range decides whether participants can
 * be given. spPreviaImpressaoClick copies the filters into m_args, fills the data set of
 * FContasPlanosDAO and lends it to the base class's preview through frxDBDados.
 * ModeloContasMovimentadas draws those rows, and a click on an entry line comes back to
 * ReportClickObject, which uses m_args again. FContasPlanosDAO is created in FormCreate and
 * deleted in FormDestroy.
 */
#include "ledger/uRelContasMovimentadas.h"

#include "ledger/ControlesRelatorioContas.h"
#include "ledger/RazaoDados.h"
#include "module/RelatoriosZorvanta.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelectContas.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Registration and removal both use these constants, so the names can't drift apart.
constexpr const char *kClasseContasMovimentadas = "TfrRelContasMovimentadas";
constexpr const char *kModeloContasMovimentadas = "frRelContasMovimentadas";

// Builds one row of label, code edit and description panel, and hands the three back through the
// reference parameters. The suffix names them all: "PartIni" gives lbPartIni, edPartIni and
// pnPartIni.
void linhaContasMovimentadas(QWidget *pai, QGridLayout *grade, int l, const char *sufixo, const QString &rotulo, TTipoCodigo tipo,
           int digitos, QLabel *&lb, TEdit_Codigo_Search_ZorvantA *&ed, QLabel *&pn)
{
    lb = new QLabel(rotulo, pai);
    lb->setObjectName(QStringLiteral("lb") + QLatin1String(sufixo));
    // The joined name is a temporary that lives only until the end of this statement, so the
    // pointer is good for the call alone.
    ed = editCodigo(pai, (QByteArray("ed") + sufixo).constData(), tipo, digitos);
    lb->setBuddy(ed);
    pn = painel(pai, (QByteArray("pn") + sufixo).constData());
    ed->SetPainelDescricao(pn);
    grade->addWidget(lb, l, 0);
    grade->addWidget(ed, l, 1);
    grade->addWidget(pn, l, 2);
}

} // namespace

TfrRelContasMovimentadas::TfrRelContasMovimentadas(QWidget *parent) : TfrRelatorio_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRelContasMovimentadas"));
    setWindowTitle(QStringLiteral("Contas movimentadas por empresa"));
    resize(640, 520);
    QWidget *pai = this;
    auto *gbContas = new QGroupBox(QString(), pai);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *grade = new QGridLayout(gbContas);
    linhaContasMovimentadas(gbContas, grade, 0, "CodPlaPadrao", QStringLiteral("Plano:"), tcPlanoContas, 6, lbCodPlaPadrao, edCodPlaPadrao,
          pnCodPlaPadrao);
    linhaContasMovimentadas(gbContas, grade, 1, "CodTplaIni", QStringLiteral("Conta inicial:"), tcContasPlanoContasAnalitica, 6, lbCodTplaIni,
          edCodTplaIni, pnCodTplaIni);
    linhaContasMovimentadas(gbContas, grade, 2, "CodTplaFim", QStringLiteral("Conta final:"), tcContasPlanoContasAnalitica, 6, lbCodTplaFim,
          edCodTplaFim, pnCodTplaFim);
    spSelecaoContas = new QToolButton(gbContas);
    spSelecaoContas->setObjectName(QStringLiteral("spSelecaoContas"));
    spSelecaoContas->setText(QStringLiteral("Seleciona contas..."));
    grade->addWidget(spSelecaoContas, 3, 1, 1, 2, Qt::AlignLeft);
    grade->setColumnStretch(2, 1);
    LayoutRelatorio()->addWidget(gbContas);

    auto *gbPart = new QGroupBox(QStringLiteral(" Participante "), pai);
    gbPart->setObjectName(QStringLiteral("gbParticipante"));
    auto *gp = new QGridLayout(gbPart);
    linhaContasMovimentadas(gbPart, gp, 0, "PartIni", QStringLiteral("Inicial:"), tcFornecedor, 9, lbPartIni, edPartIni, pnPartIni);
    linhaContasMovimentadas(gbPart, gp, 1, "PartFin", QStringLiteral("Final:"), tcFornecedor, 9, lbPartFin, edPartFin, pnPartFin);
    // Both ends of the participant range return BDCODTER, the same field the report rows carry.
    for (TEdit_Codigo_Search_ZorvantA *ed : {edPartIni, edPartFin})
        ed->SetCampoRetorno(QStringLiteral("BDCODTER"));
    gp->setColumnStretch(2, 1);
    LayoutRelatorio()->addWidget(gbPart);

    auto *linhaData = new QHBoxLayout;
    auto *gbData = new QGroupBox(QStringLiteral("Data"), pai);
    gbData->setObjectName(QStringLiteral("gbData"));
    auto *gd = new QHBoxLayout(gbData);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    lbDataIni = new QLabel(QStringLiteral("Inicial:"), gbData);
    edDataIni = new TEdit_Date_Padrao_QZM(tdData, gbData);
    edDataIni->setObjectName(QStringLiteral("edDataIni"));
    edDataIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    lbDataFim = new QLabel(QStringLiteral("Final:"), gbData);
    edDataFim = new TEdit_Date_Padrao_QZM(tdData, gbData);
    edDataFim->setObjectName(QStringLiteral("edDataFim"));
    // The last day of the month is reached by going to the first of the next month and back one
    // day. In February 2024 that is 1 March less one day, the 29th.
    edDataFim->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    for (QWidget *w : std::initializer_list<QWidget *>{lbDataIni, edDataIni, lbDataFim, edDataFim})
        gd->addWidget(w);
    gd->addStretch(1);
    // The order of the items matters, because the query receives the item's index plus one.
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral("Contabilização"),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societário")}, pai);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    linhaData->addWidget(gbData, 1);
    linhaData->addWidget(rgContabilizacao);
    LayoutRelatorio()->addLayout(linhaData);

    auto *opcoes = new QVBoxLayout;
    ckMostrarLancamentos = novaCaixa(pai, "ckMostrarLancamentos", QStringLiteral("Mostrar lançamentos das empresas"), opcoes);
    ckDetalharPorParticipante = novaCaixa(pai, "ckDetalharPorParticipante", QStringLiteral("Detalhar por participante"), opcoes);
    ckLancExcluidos = novaCaixa(pai, "ckLancExcluidos", QStringLiteral("Lançamentos excluídos"), opcoes);
    LayoutRelatorio()->addLayout(opcoes);
    LayoutRelatorio()->addStretch(1);

    // Created before edCodPlaPadrao is connected, as that handler clears this selection first.
    SelectContas = new TSelectContas(this);
    SelectContas->setObjectName(QStringLiteral("SelectContas"));
    SelectContas->SetButtonSelecionaContas(spSelecaoContas);

    // Account codes have meaning only within a chart, so both edits stay closed until
    // edCodPlaPadraoChange sees a chart code above zero.
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCodTplaIni, edCodTplaFim})
        ed->setEnabled(false);
    // No chart is chosen yet, so this closes and empties the participant fields. Calling it here
    // gives the form the same starting state as any later change.
    setControleParticipante();

    connect(edCodPlaPadrao, &QLineEdit::textChanged, this, [this] { edCodPlaPadraoChange(); });
    // Only the search of the final account may move the focus on to the participant. The initial
    // account just has the participant rule checked again, so the user can go on to the final one.
    auto depois = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCodTplaFimAfterSearch(); };
    edCodTplaFim->AfterSearch = depois;
    edCodTplaIni->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { setControleParticipante(); };
    connect(ckMostrarLancamentos, &QCheckBox::toggled, this, [this] { ckMostrarLancamentosClick(); });
    connect(spSelecaoContas, &QToolButton::clicked, this, [this] { spSelecaoContasClick(); });
}

TfrRelContasMovimentadas::~TfrRelContasMovimentadas() = default;

void TfrRelContasMovimentadas::FormCreate()
{
    TfrRelatorio_Padrao_QZM::FormCreate();
    setReportDll(FDllReportZrv);
    // Declares the function to the report under this signature. Its result comes from
    // UserFunction, so a change to the parameters must be made in both places.
    addFunction(QStringLiteral("function GetComplementoHistorico(prHistorico, prComplemento, prComplementoBlob : String) "
                               ": String"),
                QStringLiteral("Zorvanta"), QStringLiteral("Retorna o complemento com histórico contábil"));
    // A plain pointer that this form owns, and FormDestroy deletes it.
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this, false);
    FContasPlanosDAO->setObjectName(QStringLiteral("FContasPlanosDAO"));
    // Deleted entries can be asked for only when entries are shown, and ckMostrarLancamentosClick
    // opens the box at that point.
    ckLancExcluidos->setChecked(false);
    ckLancExcluidos->setEnabled(false);
    // The same text is matched in frxUserDataSetGetValue, which supplies the value, so both must
    // change together.
    setDefaultField(QStringLiteral("Lancamentos excluidos"));
}

void TfrRelContasMovimentadas::FormDestroy()
{
    // frxDBDados points at the data set inside FContasPlanosDAO. It is cleared before the delete
    // so that the base teardown, which runs last, doesn't meet a dangling pointer.
    frxDBDados = nullptr;
    delete FContasPlanosDAO;
    FContasPlanosDAO = nullptr;
    TfrRelatorio_Padrao_QZM::FormDestroy();
}

// --- field rules -----------------------------------------------------------------------------

void TfrRelContasMovimentadas::edCodPlaPadraoChange()
{
    // Selected accounts and both range ends belong to the previous chart, so they are dropped at
    // every change of the code. The edits then get the new chart for their searches and open only
    // if its code is above zero.
    SelectContas->ClearAll();
    const int plano = edCodPlaPadrao->ValorInteger();
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCodTplaIni, edCodTplaFim}) {
        ed->SetCodigo(QString());
        ed->SetCodigoPlanoContas(plano);
        ed->setEnabled(plano > 0);
    }
    setControleParticipante();
}

// The rule is applied first, because the focus moves on only if the participant has just been
// found open. Otherwise it stays where the search left it.
void TfrRelContasMovimentadas::edCodTplaFimAfterSearch()
{
    setControleParticipante();
    if (edPartIni->isEnabled())
        edPartIni->setFocus(Qt::TabFocusReason);
}

// Opens the participant range only when a chart and both accounts are given, both accounts exist,
// and some account between them takes participants. The range is tested by classification, not by
// account code. In every other case the fields are closed and emptied, so that the preview doesn't
// filter by a leftover participant.
void TfrRelContasMovimentadas::setControleParticipante()
{
    bool habilita = false;
    const int plano = edCodPlaPadrao->ValorInteger();
    // FContasPlanosDAO is tested because the constructor calls this method before FormCreate has
    // created it.
    if (FContasPlanosDAO && plano > 0 && !edCodTplaIni->IsBlank() && !edCodTplaFim->IsBlank()) {
        QString ini = classificacao(edCodTplaIni->ValorInteger());
        QString fin = classificacao(edCodTplaFim->ValorInteger());
        if (!ini.isEmpty() && !fin.isEmpty()) {
            habilita = faixaTemContaComParticipante(FContasPlanosDAO->GetConnection(), plano, ini, fin);
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{lbPartIni, edPartIni, pnPartIni, lbPartFin, edPartFin, pnPartFin})
        w->setEnabled(habilita);
    if (!habilita) {
        edPartIni->SetCodigo(QString());
        edPartFin->SetCodigo(QString());
    }
}

QString TfrRelContasMovimentadas::classificacao(int conta)
{
    const int plano = edCodPlaPadrao->ValorInteger();
    // getConta must come first, since GetCTALON reads the account it found. A code of zero or less
    // never reaches the lookup, and an unknown account gives an empty text as well.
    return conta > 0 && FContasPlanosDAO->getConta(plano, conta) ? FContasPlanosDAO->GetCTALON().trimmed() : QString();
}

void TfrRelContasMovimentadas::ckMostrarLancamentosClick()
{
    // Unticked whichever way the other box goes, so showing entries again never brings back an
    // earlier choice of deleted ones.
    ckLancExcluidos->setChecked(false);
    ckLancExcluidos->setEnabled(ckMostrarLancamentos->isChecked());
}

void TfrRelContasMovimentadas::spSelecaoContasClick() { SelectContas->Execute(true); }

QString TfrRelContasMovimentadas::getTituloRelatorio()
{
    return QStringLiteral("Contas movimentadas por empresa de ") + edDataIni->text() + QStringLiteral(" à ") +
           edDataFim->text();
}

void TfrRelContasMovimentadas::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // The base class answers first, and this form's own field then overrides the result. Case is
    // ignored in the name.
    TfrRelatorio_Padrao_QZM::frxUserDataSetGetValue(name, value);
    if (name.compare(QLatin1String("Lancamentos excluidos"), Qt::CaseInsensitive) == 0)
        value = ckLancExcluidos->isChecked();
}

QVariant TfrRelContasMovimentadas::UserFunction(const QString &methodName, const QVariantList &params)
{
    // The name is compared exactly, in capitals, although it was declared in mixed case. A
    // parameter that is absent reads as an empty text, because value() gives an invalid QVariant
    // beyond the end of the list.
    if (methodName == QLatin1String("GETCOMPLEMENTOHISTORICO"))
        return TContasPlanosMGR::getHistoricoComplemento(params.value(0).toString(), params.value(1).toString(),
                                                          params.value(2).toString());
    return TfrRelatorio_Padrao_QZM::UserFunction(methodName, params);
}

// --- printing ----------------------------------------------------------------------------------

void TfrRelContasMovimentadas::spPreviaImpressaoClick(QObject *sender)
{
    {
        // The inner block ends before the base preview is called, so the wait window is gone by
        // the time the report appears.
        auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
        if (status)
            status->setPrimaryStatusLabel(QStringLiteral("Gerando o relatório, aguarde..."));
        // Closes the wait window at the end of the block, and also on the early return and on an
        // exception. It is declared after status, so status still exists when it runs.
        auto fecha = aoSair([&] {
            if (status)
                status->Finalize();
        });
        Argumentos a;
        a.plano = edCodPlaPadrao->ValorInteger();
        // The selection is loaded before it is read. If it holds any account, it takes the place
        // of the range typed in the edits.
        SelectContas->Load(0);
        const QStringList selecionadas =
            SelectContas->GetClassificacaoSelecionada(a.plano).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!selecionadas.isEmpty()) {
            a.multiContas = true;
            // The first and last selected classifications also fill the range arguments, while
            // multiContas and the list below tell the query that single accounts were picked.
            a.classificacaoInicial = selecionadas.first().trimmed();
            a.classificacaoFinal = selecionadas.last().trimmed();
            QStringList citadas;
            // Each classification becomes a quoted text with inner quotes doubled. A selection of
            // 1.01,1.02 ends up as '1.01', '1.02'.
            for (const QString &s : selecionadas)
                citadas << QLatin1Char('\'') + QString(s.trimmed()).replace(QLatin1Char('\''), QStringLiteral("''")) +
                               QLatin1Char('\'');
            a.classificacoes = citadas.join(QStringLiteral(", "));
        } else {
            a.classificacaoInicial = classificacao(edCodTplaIni->ValorInteger());
            a.classificacaoFinal = classificacao(edCodTplaFim->ValorInteger());
            // A range typed backwards is turned round: 2.1 to 1.1 becomes 1.1 to 2.1. The
            // comparison is by text, so 1.10 comes before 1.2.
            if (a.classificacaoInicial > a.classificacaoFinal)
                std::swap(a.classificacaoInicial, a.classificacaoFinal);
        }
        a.dataInicial = edDataIni->GetData();
        a.dataFinal = edDataFim->GetData();
        // Fiscal is item 0 and goes as 1, "Societário" is item 1 and goes as 2.
        a.contabilizacao = rgContabilizacao->ItemIndex() + 1;
        a.mostrarLancamentos = ckMostrarLancamentos->isChecked();
        a.participanteInicial = edPartIni->ValorInteger();
        a.participanteFinal = edPartFin->ValorInteger();
        a.detalharParticipante = ckDetalharPorParticipante->isChecked() ? 1 : 0;
        // Set only when the detail by participant is wanted without the entries. With both boxes
        // ticked, detalharParticipante is 1 and this one is 0.
        a.participantesSemLancamentos = ckDetalharPorParticipante->isChecked() && !ckMostrarLancamentos->isChecked() ? 1 : 0;
        a.lancamentosExcluidos = ckLancExcluidos->isChecked() ? 1 : 0;
        // Kept for ReportClickObject, so that a click on the report uses the dates it was run
        // with, even if the edits have changed since.
        m_args = a;
        try {
            FContasPlanosDAO->GetContasMovimentadas(a.plano, a.classificacaoInicial, a.classificacaoFinal, a.dataInicial,
                                                    a.dataFinal, a.contabilizacao, a.mostrarLancamentos,
                                                    a.participanteInicial, a.participanteFinal, a.multiContas,
                                                    a.classificacoes, a.detalharParticipante,
                                                    a.participantesSemLancamentos, a.lancamentosExcluidos);
        } catch (const EDialogInTask &) {
            // This exception goes on to the caller as it is. Any other standard exception is shown
            // to the user and ends the method without a preview.
            throw;
        } catch (const std::exception &e) {
            DlgErrOk(QStringLiteral("Não foi possível ler as contas movimentadas.\n") + QString::fromUtf8(e.what()));
            return;
        }
        // Borrowed, not owned: the data set belongs to FContasPlanosDAO and is filled again by the
        // next preview.
        frxDBDados = &FContasPlanosDAO->DataSet();
    }
    TfrRelatorio_Padrao_QZM::spPreviaImpressaoClick(sender);
}

void TfrRelContasMovimentadas::ReportClickObject(const ReportClick &click)
{
    // The tag has four parts, of which the first three are read: company, entry key and deleted
    // mark. For example, 3|1520|0|x opens entry 1520 of company 3, while a third part other than 0
    // opens the trash. A tag with another number of parts is ignored.
    const QStringList p = click.tag.split(QLatin1Char('|'));
    if (p.size() != 4)
        return;
    const int empresa = p[0].trimmed().toInt();
    const qint64 chave = p[1].trimmed().toLongLong();
    // Text that is not a number converts to 0, so a damaged tag stops here too.
    if (empresa <= 0 || chave <= 0)
        return;
    if (p[2].trimmed() == QLatin1String("0")) {
        TListaObj params;
        params.AddNew<TDadosLancamento>(empresa, int(chave));
        // The result may be null, and the focus is then left alone. The key edit is found by its
        // object name, so renaming it on that form would silently lose the focus move.
        if (TfrSimples_QZM *tela = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamento"), this, params))
            if (auto *ed = tela->findChild<QWidget *>(QStringLiteral("edCHAVE")))
                ed->setFocus();
        return;
    }
    // The trash of that company: told through its parameters, so the host's
    // current company is not changed behind the user's back.
    TListaObj params;
    // The receiving screen gets these by position: company, first date, last date and an empty
    // fourth place. Their order must not change.
    params.AddNew<TString_Padrao_QZM>(QString::number(empresa));
    // The dates come from the report's own run. The edits serve only when that run had no valid
    // date.
    params.AddNew<TDateTime_QZM>(m_args.dataInicial.isValid() ? m_args.dataInicial.startOfDay()
                                                              : edDataIni->GetData().startOfDay());
    params.AddNew<TDateTime_QZM>(m_args.dataFinal.isValid() ? m_args.dataFinal.startOfDay()
                                                            : edDataFim->GetData().startOfDay());
    // Holds the fourth place in the list with no object.
    params.AddNil();
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLixeiraLancamento"), this, params);
}

// --- the template ------------------------------------------------------------------------------

ReportDefinition ModeloContasMovimentadas()
{
    // Two kinds of row share the detail band. Their objects lie over each other, and BDTIPOLINHA
    // decides which set prints: 0 for a company total, 1 for an entry. Each new object in the band
    // needs one of the two conditions, or it would print over both kinds.
    ReportDefinition def;
    def.name = QString::fromLatin1(kModeloContasMovimentadas);
    def.font = ReportDefinition::defaultFont(7);
    const qreal w = def.bodyWidthMm();
    def.pageHeader = CabecalhoPadraoZorvanta(w);
    def.pageFooter = RodapePadraoZorvanta(w);

    ReportGroup conta;
    // A new header starts whenever the classification changes, so the rows of one account must
    // arrive together or its header would be repeated.
    conta.condition = QStringLiteral("BDCTALON");
    conta.header.height = 6;
    conta.header.addText(QRectF(0, 1, w, 5), QStringLiteral("Conta: [BDCODCTA] - [BDCTALON] - [BDNOMCTA]")).font =
        ReportDefinition::defaultFont(7.5, true);
    def.groups.push_back(conta);

    def.detail.height = 4.5;
    // A company (and participant) line.
    auto resumo = [&](const QRectF &r, const QString &t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        // Returns the new object so that the caller can set its format in the same statement.
        ReportObject &o = def.detail.addText(r, t, a);
        o.visibleIf = QStringLiteral("BDTIPOLINHA = 0");
        return &o;
    };
    resumo(QRectF(0, 0, 90, 4.5), QStringLiteral("[BDCODEMP] - [BDNOMEMP]"));
    // The company takes 90 mm and the two amounts 30 mm each, which leaves w - 150 for the
    // participant. With a width of 190 that is 40 mm. The text is empty when the row has no
    // participant.
    resumo(QRectF(90, 0, w - 150, 4.5), QStringLiteral("[IIF(BDCODTER > 0, IntToStr(BDCODTER) + ' - ' + BDNOMETER, '')]"));
    resumo(QRectF(w - 60, 0, 30, 4.5), QStringLiteral("[BDDEBITO]"), Qt::AlignRight | Qt::AlignVCenter)->format =
        ReportFormat::number(2);
    resumo(QRectF(w - 30, 0, 30, 4.5), QStringLiteral("[BDCREDITO]"), Qt::AlignRight | Qt::AlignVCenter)->format =
        ReportFormat::number(2);
    // An entry line: clickable through its tag.
    auto lancamento = [&](const QRectF &r, const QString &t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        ReportObject &o = def.detail.addText(r, t, a);
        o.visibleIf = QStringLiteral("BDTIPOLINHA = 1");
        // ReportClickObject receives this text when the line is clicked. Company lines carry no
        // tag.
        o.tag = QStringLiteral("[BDTAG]");
        return &o;
    };
    lancamento(QRectF(6, 0, 18, 4.5), QStringLiteral("[BDDATA]"));
    lancamento(QRectF(24, 0, 18, 4.5), QStringLiteral("[BDCHAVE]"), Qt::AlignRight | Qt::AlignVCenter)->format =
        ReportFormat::number(0, false);
    lancamento(QRectF(44, 0, 8, 4.5), QStringLiteral("[IIF(BDDEBCRE = 0, 'D', 'C')]"));
    // Starts at 52 mm and ends at w - 60, where the debit column begins. The deleted mark is
    // compared as text, and the three fields go in the order UserFunction reads them.
    lancamento(QRectF(52, 0, w - 112, 4.5),
               QStringLiteral("[IIF(BDEXCLUIDO = '1', '(excluído) ', '')][GetComplementoHistorico(BDHISTORICO, BDCOMPL, "
                              "BDCOMPLBLOB)]"));
    // The amount goes to one column and the other gets 0. An entry of 100,00 with BDDEBCRE = 1
    // gives 0 under "Débito" and 100,00 under "Crédito".
    lancamento(QRectF(w - 60, 0, 30, 4.5), QStringLiteral("[IIF(BDDEBCRE = 0, BDVALOR, 0)]"),
               Qt::AlignRight | Qt::AlignVCenter)
        ->format = ReportFormat::number(2);
    lancamento(QRectF(w - 30, 0, 30, 4.5), QStringLiteral("[IIF(BDDEBCRE = 1, BDVALOR, 0)]"),
               Qt::AlignRight | Qt::AlignVCenter)
        ->format = ReportFormat::number(2);

    // The headings repeat the positions and widths of the company lines, so a column moved in one
    // place must be moved in the other.
    def.columnHeader.height = 5;
    def.columnHeader.addText(QRectF(0, 0, 90, 5), QStringLiteral("Empresa"));
    def.columnHeader.addText(QRectF(90, 0, w - 150, 5), QStringLiteral("Participante / Lançamento"));
    def.columnHeader.addText(QRectF(w - 60, 0, 30, 5), QStringLiteral("Débito"), Qt::AlignRight | Qt::AlignVCenter);
    def.columnHeader.addText(QRectF(w - 30, 0, 30, 5), QStringLiteral("Crédito"), Qt::AlignRight | Qt::AlignVCenter);
    return def;
}

// Registers the form by its class name, and the template as a function that builds the definition.
void uRelContasMovimentadas_Initialization()
{
    RegisterClass<TfrRelContasMovimentadas>(QString::fromLatin1(kClasseContasMovimentadas));
    RegistraModeloZorvanta(QString::fromLatin1(kModeloContasMovimentadas), &ModeloContasMovimentadas);
}

void uRelContasMovimentadas_Finalization()
{
    // Undone in the reverse order of registration, the template first and then the class.
    RemoveModeloZorvanta(QString::fromLatin1(kModeloContasMovimentadas));
    UnRegisterClass(QString::fromLatin1(kClasseContasMovimentadas));
}

} // namespace zorv
