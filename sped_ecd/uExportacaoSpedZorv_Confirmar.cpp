// The confirmation of the ECD export: the chain of checks before the
// export, the hand-over of the options to the writer, and what the export
// leaves behind once its file is written.
//
// Unattended (FIsGLUVO) nobody answers: "Deseja exportar o arquivo?" counts
// as Yes, the stops and the questions that would stop the export raise
// TErroException with their text, and the question on the adjustment
// account counts as No, its text kept as a warning in the list.
//
// What an export leaves (saved values, history row, diary book) is written
// only after the writer succeeded, and in one transaction: a failed export
// leaves none of it.

#include "sped_ecd/uExportacaoSpedZorv.h"

#include "platform/accounting/ChecagemExportacaoECD.h"
#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TSQLMGR.h"
#include "platform/db/Transaction.h"
#include "platform/legal/LeitorECD.h"
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/services/Dialogs.h"
#include "platform/tasks/TAutoThreadPadrao.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "sped_ecd/uExportacaoEcdSpedDemonstrativo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace zorv {

namespace {

// Stored in the history record and passed to GetChaveServidor, so the saved screen values and the
// history row of one export are found under the same screen key.
const QString kTelaExportacaoEcd = QStringLiteral("frExportacaoSpedZorv");

// Hands out a reference so callers need no null test: a missing default connection ends in an
// exception here instead of a null dereference later.
Connection &conexaoExportacaoEcd()
{
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EZorvanta(QStringLiteral("Nenhuma conexão com o banco de dados."));
    return *c;
}

// A checkbox that was never created counts as not marked.
bool marcado(const QCheckBox *ck) { return ck && ck->isChecked(); }

// "<type> - <path>": the path after the first "- ".
QString caminhoDoAnexo(const QString &item)
{
    // Only the first "- " splits the text, so a path with its own "- " survives: "DFC - C:/a -
    // b.rtf" gives i = 4 and returns "C:/a - b.rtf". Text without a separator is taken as a bare
    // path.
    const int i = item.indexOf(QStringLiteral("- "));
    return i < 0 ? item.trimmed() : item.mid(i + 2).trimmed();
}

// Needs a space on both sides of the dash and returns "" when there is none. A bare path therefore
// has an empty type, while caminhoDoAnexo returns the whole text for it.
QString tipoDoAnexo(const QString &item)
{
    const int i = item.indexOf(QStringLiteral(" - "));
    return i < 0 ? QString() : item.left(i).trimmed();
}

// The classification of an account of a chart ("" when none).
QString classificacaoDaConta(Connection &c, int plano, int conta)
{
    return Sql::scalar(c, QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                       {plano, conta})
        .toString();
}

// The checked branches, or the company alone.
QList<int> empresasMarcadas(const TSelecionaFiliais_QZM *filiais, int empresa)
{
    // The company is the fallback only when the selector gives no branch at all; it is not added
    // to a list of checked branches.
    QList<int> out = filiais ? TEmpresasMGR::ListaEmpresas(filiais->getCheckedItens()) : QList<int>();
    if (out.isEmpty() && empresa > 0)
        out << empresa;
    // Still empty when nothing is checked and the company code is zero or negative.
    return out;
}

} // namespace

// Creates the writer with the form as parent and keeps it in FExportacao. The export and its
// recording get it back with a qobject_cast to this class, so another type put here would make
// AfterConfirmar return without exporting.
void TfrExportacaoSpedZorv::SetCriaDao()
{
    auto *w = new TExportacaoSpedZorvDBMGR(this);
    w->setObjectName(QStringLiteral("FExportacao"));
    FExportacao = w;
}

bool TfrExportacaoSpedZorv::TemEncerramento()
{
    // Reads the form at the moment of the call. CopiaOpcoes makes the same query for
    // op.temEncerramento, so a change in how the companies are chosen belongs in both places.
    return ChecagemExportacaoECD::TemEncerramento(conexaoExportacaoEcd(),
                                                  empresasMarcadas(SelecionaFiliais, edCODEMP->ValorInteger()),
                                                  edDataIni->GetData(), edDataFim->GetData());
}

// Returns a new object on each call, which the callers here hold in a unique_ptr. It points at the
// form's own balance lists instead of copying them, so it must not be used after those lists are
// replaced.
TDadosI157 *TfrExportacaoSpedZorv::getDadosI157()
{
    auto *d = new TDadosI157(this);
    TItensSaldoI157 *itens = nullptr;
    // The incorporation list wins only when the company has incorporating companies and the list
    // has rows. Otherwise the normal list is used even if empty, which is why callers test both
    // for null and for IsEmpty.
    if (FDAOI157Incorp && edCODEMP->GetIncorporadoras() && !FDAOI157Incorp->IsEmpty()) {
        d->ListaContas = FDAOI157Incorp;
        itens = FDAOI157Incorp;
    } else if (FDAOI157) {
        d->ListaContas = FDAOI157;
        itens = FDAOI157;
    }
    // The cost centre balances are taken from the same source as the accounts, so the two can't
    // come from different lists. With no source both pointers keep their initial state.
    if (itens)
        d->ListaContasCC = &itens->FItensSaldo;
    return d;
}

// Finds the end date of the earlier ECD file behind the I157 balances by reading that file's own
// data. Returns an invalid date when there are no accounts or the date can't be parsed, so callers
// must test isValid.
QDate TfrExportacaoSpedZorv::DataFimArquivoI157()
{
    std::unique_ptr<TDadosI157> d(getDadosI157());
    if (!d->ListaContas || d->ListaContas->IsEmpty())
        return {};
    const auto *itens = dynamic_cast<const TItensSaldoI157 *>(d->ListaContas);
    // The file name kept with the balances has priority; the form's saved field only fills in when
    // that name is empty or the list is of another type.
    QString arquivo = itens ? itens->FArquivo : QString();
    if (arquivo.isEmpty() && FArquivo157)
        arquivo = FArquivo157->GetValor();
    QString cnpj, ini, fim;
    LeitorECD::LerDadosArquivo(arquivo, cnpj, ini, fim);
    // The date comes as eight digits, day first: "31122022" becomes 31 December 2022. Empty or
    // malformed text gives an invalid QDate, not an exception.
    return QDate::fromString(fim, QStringLiteral("ddMMyyyy"));
}

// Builds the input of the checks from the options plus facts the options don't carry, such as
// whether a checkbox is enabled. A disabled checkbox and an unmarked one can then be told apart.
EntradaChecagemECD TfrExportacaoSpedZorv::EntradaChecagem()
{
    EntradaChecagemECD e;
    // Must come before the I157 fields below, because temContasI157 reads e.op.temI157.
    CopiaOpcoes(e.op);
    e.empresas = SelecionaFiliais ? SelecionaFiliais->getCheckedItens() : QString();
    e.cnpjSCP = edCNPJSCP->text();
    e.empresaSCP = edCodEmpSCP->ValorInteger();
    e.tipoDocumentoAuditor = FTipoDocAuditor;
    e.exportarCCHabilitado = ckExportarCC->isEnabled();
    e.estruturaJ150Habilitada = ckEstruturaJ150L8->isEnabled();
    e.encerramentoAnual = FEncerramentoAnual;
    e.fimArquivoI157 = DataFimArquivoI157();
    // Accounts count as present even when the end date of their file could not be read, so an
    // unreadable date alone doesn't hide them from the checks.
    e.temContasI157 = e.fimArquivoI157.isValid() || e.op.temI157;
    return e;
}

// Takes the user to the field a check complains about. The tab is changed before the focus so that
// the control is on the visible page; an empty name skips its half of the work.
void TfrExportacaoSpedZorv::FocaAbaControle(const QString &aba, const QString &controle)
{
    if (!aba.isEmpty() && pgRegistros) {
        // Captions are compared without the shortcut mark, so "&Abertura" matches "Abertura".
        // tabText returns a copy, so removing the mark doesn't change the caption on screen.
        for (int i = 0; i < pgRegistros->count(); ++i)
            if (pgRegistros->tabText(i).remove(QLatin1Char('&')) == aba)
                pgRegistros->setCurrentIndex(i);
    }
    if (controle.isEmpty())
        return;
    // A disabled control, or one that takes no focus, is left alone; the tab change above still
    // stands.
    if (auto *w = findChild<QWidget *>(controle); w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
}

// Unattended, this doesn't return: it throws the text of the stop. The "return false" that callers
// place after it is thus reached only with a user present, once the message is closed and the
// field focused.
void TfrExportacaoSpedZorv::ParaNaChecagem(const ParadaChecagemECD &parada, bool aviso)
{
    if (FIsGLUVO)
        throw TErroException(parada.textoExcecao());
    if (aviso)
        DlgWarOk(parada.mensagem);
    else
        DlgInfOk(parada.mensagem);
    FocaAbaControle(parada.aba, parada.controle);
}

// Takes a full reading of the form into op. It runs once for the checks and again in
// AfterConfirmar, so lists are cleared before they are filled and every dependent value is worked
// out anew.
void TfrExportacaoSpedZorv::CopiaOpcoes(OpcoesExportacaoECD &op)
{
    Connection &c = conexaoExportacaoEcd();
    op.empresa = edCODEMP->ValorInteger();
    op.dataIni = edDataIni->GetData();
    op.dataFim = edDataFim->GetData();
    op.pasta = edArquivo->Diretorio();
    op.matrizFiliais = MatrizFiliais();

    op.formaEscrituracao = cbEscrituracao->ItemIndex();
    op.apuracao = cbApuracao->ItemIndex();
    // A blank date is passed on as a null QDate, so the receiver can tell "not filled in" from a
    // real date. The conversion and closing dates below follow the same rule.
    op.dataPlano = edDataPlano->IsBlank() ? QDate() : edDataPlano->GetData();
    op.contabilizacao = rgContabilizacao->ItemIndex();
    op.planoFormulaDRE = edCODPFOR->ValorInteger();
    op.situacaoEspecial = cbSituacao->ItemIndex();
    op.indicadorInicioPeriodo = cbIndicador->ItemIndex();
    op.finalidade = cbFinalidadeEscrituracao->ItemIndex();
    op.hash = edHash->text();
    op.nireSubstituida = edNireSubst->text();
    op.codigoInstituicao = cbCodInst->ItemIndex();
    op.exportaReferencial = marcado(ckExportaReferencial);
    op.exportaZeradas = marcado(ckExportaZeradas);
    op.exportarCentroCusto = marcado(ckExportarCC);
    op.ecdDefinitiva = marcado(ckECDDefinitiva);
    op.numeroLivroDiario = int(edNumeroLivroDiario->GetValorInteger());
    op.dataConversao = edDataConv->IsBlank() ? QDate() : edDataConv->GetData();
    op.dataEncerramentoSocial = edDataEncerramentoSoc->IsBlank() ? QDate() : edDataEncerramentoSoc->GetData();
    op.naturezaLivro = edNatLivro->text();
    op.escrituracaoCentralizada = cbEscrituracaoCentralizada->ItemIndex();
    op.mudancaPlanoContas = cbMudancaPlanoContas->ItemIndex();
    op.estruturaJ150Referencial = marcado(ckEstruturaJ150L8);
    op.consolidadora = marcado(ckEscrituracaoConsolidadora);
    op.grupoEconomico = edCODGRPECO->ValorInteger();
    op.naoExportarI075 = marcado(ckExportaRegI075);
    op.naoExportarZeradasI155 = marcado(ckNaoExpCtasZeradasI155);
    op.cosif = marcado(ckCOSIF);

    op.tipoECD = cbTipoECD->ItemIndex();
    op.identificacaoSCP = fSohNumeros(edCNPJSCP->text());
    const int plano = planoContas();
    const int estoque = edCTAESTOQUE->ValorInteger();
    // The screen holds account codes, but the options carry the classification, which depends on
    // the chart in use. No account chosen gives an empty string without a query.
    op.contaEstoque = estoque > 0 ? classificacaoDaConta(c, plano, estoque) : QString();
    op.contasEstoque.clear();
    for (int conta : edCTAESTOQUE->GetMultiSelecao()) {
        const QString cl = classificacaoDaConta(c, plano, conta);
        // Codes with no classification in this chart are dropped, so the result can be shorter
        // than the selection.
        if (!cl.isEmpty())
            op.contasEstoque << cl;
    }
    op.porte = cbPorte->ItemIndex();
    op.nomeAuditor = edNomeAuditor->text();
    op.cnpjAuditor = fSohNumeros(edCNPJAuditor->text()).trimmed();
    op.inscricaoAuditor = edInscAuditor->text();
    op.contaAjusteECF = edContaAjusteECF->ValorInteger();
    op.trocaContadorJ005 = marcado(ckTrocaContadorJ005);

    // The J800 attachments, the user's and the generated ones, in list order.
    op.anexosJ800.clear();
    for (int i = 0; i < clbListaArquivos->count(); ++i) {
        const QListWidgetItem *it = clbListaArquivos->item(i);
        // Only checked rows go into the file, whether the user or the demonstrative step added
        // them.
        if (it->checkState() != Qt::Checked)
            continue;
        op.anexosJ800 << AnexoRtfECD{tipoDoAnexo(it->text()), caminhoDoAnexo(it->text()), QString()};
    }
    op.tipoDemonstracaoJ210 = cbTipoDemons->ItemIndex();
    op.planoFormulaJ210 = edPlanoJ210->ValorInteger();
    op.contaDLPA = edCtaDLPA->ValorInteger();
    op.planoFormulaJ100 = edPlanoJ100->ValorInteger();
    op.agruparPorCnpjCpf = marcado(ckAgruparPorCNPJ);
    op.agruparApenasCpf = marcado(ckAgruparApenasCpf);
    op.agruparApenasCnpj = marcado(ckAgruparApenasCnpj);
    op.notaExplicativaPorConta = marcado(ckExportarNE);
    op.niveisContas.clear();
    // The row index is not the level: row 0 stays 0 and later rows are shifted by one. Rows 0, 1
    // and 3 checked give 0, 2 and 4, and the value 1 is never produced. Inserting a row in the
    // list would shift the levels after it.
    for (int i = 0; i < clNivelConta->count(); ++i)
        if (clNivelConta->item(i)->checkState() == Qt::Checked)
            op.niveisContas << (i == 0 ? 0 : i + 1);

    op.arquivoJ801 = edJ801->Diretorio();
    op.motivoSubstituicao = cbCodMotSubstituicao->ItemIndex();
    op.possuiAlteracaoLancamentos = marcado(ckPossuiAlteracaoLancamentos);
    op.contadores = ContadoresSelecionados();
    op.responsavel = rgResponsavel->ItemIndex();
    op.tipoProcurador = rgTipoProcurador->ItemIndex();
    op.procurador = edProcurador->ValorInteger();

    op.temEncerramento = ChecagemExportacaoECD::TemEncerramento(c, empresasMarcadas(SelecionaFiliais, op.empresa), op.dataIni, op.dataFim);
    op.centrosCustoSelecionados.clear();
    // Cost centres checked on the selector are ignored while the option is off, so a leftover
    // selection doesn't reach the writer.
    if (op.exportarCentroCusto && SelecionaCentroCustos)
        op.centrosCustoSelecionados = SelecionaCentroCustos->getCC()->GetCheckedCodigos();
    std::unique_ptr<TDadosI157> i157(getDadosI157());
    op.temI157 = i157->ListaContas && !i157->ListaContas->IsEmpty();
    op.inconsistenciaI157 = i157->TemInconsistencia;
    // The writer reads the transferred balances of the preparation chosen
    // on the I157 screen.
    op.preparacaoI157 = FPlanoI157 ? FPlanoI157->GetValor() : 0;
    // The start of the export is the default, replaced by the end of the I157 file when that is
    // known. An export from 01/01/2023 with a file ending 31/12/2022 uses 31/12/2022.
    op.dataReferenciaI157 = op.dataIni;
    if (op.temI157) {
        const QDate fim = DataFimArquivoI157();
        if (fim.isValid())
            op.dataReferenciaI157 = fim;
    }
    op.execucaoAutomatica = FIsGLUVO;
}

// The checks shared by audit mode and the normal export; false means stop. The first message only
// informs and the flow goes on after it.
bool TfrExportacaoSpedZorv::ChecagensIniciais()
{
    if (edCODPFOR->IsBlank() && !marcado(ckEstruturaJ150L8))
        DlgInfOk(QStringLiteral("Não foi informado o \"^Plano de fórmulas DRE\", nem selecionado o Parâmetro '^Estrutura ^J150 "
                                "plano referencial'. Verifique qual das opções é mais adequada à situação da empresa para evitar "
                                "erros na validação do Sped ECD."));
    if (TSQLMGR::TemArquivamentoContabil(QString::number(edCODEMP->ValorInteger()), edDataIni->GetData(),
                                         edDataFim->GetData(), true))
        return false;
    // Unattended, neither of the two book functions is called. With a user, GetReferenciaLivroECD
    // runs only if DeveInformarNumLivro returned false, and a true result from either one stops
    // the confirmation.
    return FIsGLUVO || !(DeveInformarNumLivro() || GetReferenciaLivroECD());
}

// Runs the checks in order: hard stops, the user's confirmation, findings for the list, unprepared
// accounts, then the questions. False means the export must not start; unattended, a stop may
// instead leave as TErroException, so the caller must not rely on the return value alone.
bool TfrExportacaoSpedZorv::ChecagensAntesDaExportacao()
{
    Connection &c = conexaoExportacaoEcd();
    const QDate ini = edDataIni->GetData();
    const int empresa = edCODEMP->ValorInteger();

    if (!ChecagensIniciais() || EstaNaAuditoria)
        return false;

    inInconsistencias_QZM->Clear();
    inInconsistencias_QZM->SetExecuteOnParser(false);
    if (!edCODEMP->IsBlank() && empresa > 0 && !ChecagemExportacaoECD::LeEmpresa(c, empresa).existe)
        edCODEMP->Vale();
    if (marcado(ckEstruturaJ150L8) && !FIsGLUVO)
        DlgInfOk(QStringLiteral("Ao utilizar essa opção, o ^J150 (DRE) será exportado com base na preparação do plano referencial "
                                "e todas as contas preparadas para o grupo 04-^Contas de ^Resultado serão exportadas para o ^J150, "
                                "desta forma não será exportado nenhum totalizador (^Exemplo: ^Resultado ^Bruto, ^Resultado "
                                "^Operacional, ETC). Caso queira exportar o ^J150 com os totalizadores deve ser utilizado o "
                                "^Plano de fórmulas."));

    // Once a year, the reminder that I155 carries the zeroed accounts.
    if (!marcado(ckNaoExpCtasZeradasI155) && !FIsGLUVO) {
        TScreenUserConfig lembrete(this, NomeClasse());
        lembrete.SetNotSave(false);
        lembrete.setScreenConfig(0);
        bool achou = false;
        const QString salvo = lembrete.Load(QStringLiteral("wNaoExpCtasZeradasI155"), achou);
        const QString ano = QString::number(QDate::currentDate().year());
        // The saved value is the year of the last reminder. With "2023" saved, the first run in
        // 2024 shows the message and saves "2024", and later runs that year stay silent.
        // Unattended runs skip the whole block, so they don't use up the user's yearly reminder.
        if (!achou || salvo != ano) {
            lembrete.Save(QStringLiteral("wNaoExpCtasZeradasI155"), ano);
            DlgInfOk(hostGlobals().WP_NOMEUSUARIO +
                     QStringLiteral(", a exportação será realizada exportando os registros ^I155 para as contas movimentas e "
                                    "zeradas no período de exportação, o que pode causar advertências na validação. ^Para não "
                                    "exportar estes registros deve marcar a opção \"^Não exportar contas zeradas no ^I155."));
        }
    }
    if (!edCTAESTOQUE->IsBlank())
        edCTAESTOQUE->Vale();

    // One snapshot serves all the checks below. A form value changed after this point is not seen
    // by them, although AfterConfirmar reads the form again for the export.
    EntradaChecagemECD e = EntradaChecagem();
    if (const auto parada = ChecagemExportacaoECD::VerificaParadas(c, e)) {
        // The stop is recognised by its exact text, so rewording it in VerificaParadas without
        // changing it here would leave the button enabled. This comes before ParaNaChecagem
        // because that call may throw.
        if (parada->mensagem == QStringLiteral("Somente é permitida exportação dentro do mesmo ano!"))
            spConfirmar->setEnabled(false);
        ParaNaChecagem(*parada);
        return false;
    }

    if (marcado(ckECDDefinitiva))
        existeNumeroLivroECD();
    if (!FIsGLUVO && DlgConfSimNao(QStringLiteral("Deseja exportar o arquivo?")) != mrYes)
        return false;

    // Emptied a second time, after the confirmation, so the list shown next starts with the
    // findings added below.
    inInconsistencias_QZM->Clear();
    // True for exports starting in 2019 or later. Both messages inside only inform; neither stops
    // the export.
    if (ini.year() > 2018) {
        if (ckEstruturaJ150L8->isEnabled() && !marcado(ckEstruturaJ150L8))
            DlgInfOk(QStringLiteral("Caso a estrutura do plano de contas esteja em desacordo com as regras do leiaute 8 ocorrerão "
                                    "erros de validação."));
        if (edCODPFOR->ValorInteger() > 0 && !ChecagemExportacaoECD::PlanoFormulaLeiaute8(c, edCODPFOR->ValorInteger()))
            DlgInfOk(QStringLiteral("O plano de fórmulas utilizado não possui a opção \"DRE Sped ECD a partir do leiaute 8\" "
                                    "habilitada, portanto caso a estrutura do plano esteja em desacordo com as regras do leiaute 8 "
                                    "ocorrerão erros de validação."));
    }
    // A finding marked as an error is listed but doesn't end the method. Whatever has to block the
    // export must come from VerificaParadas or from one of the later tests that return false.
    for (const AchadoChecagemECD &a : ChecagemExportacaoECD::Achados(c, e)) {
        if (a.erro)
            inInconsistencias_QZM->Add_Erro(a.texto);
        else
            inInconsistencias_QZM->Add_Atencao(a.texto);
    }
    if (inInconsistencias_QZM->Count() > 0)
        inInconsistencias_QZM->Execute();

    const int naoPreparadas = ChecagemExportacaoECD::ContasNaoPreparadas(c, e);
    if (naoPreparadas > 0) {
        if (FIsGLUVO)
            throw TErroException(ChecagemExportacaoECD::MensagemContasNaoPreparadas(naoPreparadas, ini.year() > 2013));
        DlgWarOk(ChecagemExportacaoECD::MensagemContasNaoPreparadas(naoPreparadas, false));
        return false;
    }

    // Shared by the questions whose answer could stop the export. Unattended it throws the text
    // without its markers, so a caller gets an answer back only from a real user. Each use puts
    // its test before the &&, so the question is raised only when it applies.
    const auto pergunta = [this](const QString &texto) {
        if (FIsGLUVO)
            throw TErroException(removeMarkers(texto));
        return DlgConfSimNao(texto);
    };
    if (ChecagemExportacaoECD::PerguntaCentroCusto(e) &&
        pergunta(QStringLiteral("Foi identificado que existem lançamentos por centro de custos e que a opção “Exportar centro de "
                                "custo” não foi habilitada. Esta informação é obrigatória a partir do ano calendário 2019 (layout "
                                "8.0). Deseja continuar?")) != mrYes) {
        FocaAbaControle(QStringLiteral("Abertura"), QStringLiteral("ckExportarCC"));
        return false;
    }
    // The answer works the other way round here: Yes stops the export, because the user wants to
    // choose the I157 accounts first. The I157 action is then started, and the export has to be
    // confirmed again afterwards.
    if (ChecagemExportacaoECD::PerguntaI157(e) &&
        pergunta(QStringLiteral("Houve mudança no plano de contas e não foi selecionado o registro I157. Deseja selecioná-lo?")) ==
            mrYes) {
        spI157Click();
        return false;
    }
    // Doesn't go through pergunta, since that would throw unattended and this question must let
    // the run continue. With a user, Yes stops the export and leads to the account field.
    if (ChecagemExportacaoECD::PerguntaContaAjuste(c, e)) {
        const QString texto = ChecagemExportacaoECD::TextoPerguntaContaAjuste(hostGlobals().WP_NOMECOMPLETOUSUARIO);
        if (FIsGLUVO) {
            inInconsistencias_QZM->Add_Atencao(texto);
        } else if (DlgConfSimNao(texto) == mrYes) {
            FocaAbaControle(QStringLiteral("Adicionais"), QStringLiteral("edContaAjusteECF"));
            return false;
        }
    }
    if (ChecagemExportacaoECD::PerguntaConsolidadora(e) &&
        pergunta(QStringLiteral("A exportação é Consolidadora e não foram localizadas informações no cadastro de grupo econômico, "
                                "deseja continuar?")) != mrYes)
        return false;
    if (const auto grupo = ChecagemExportacaoECD::VerificaGrupoEconomico(c, e)) {
        ParaNaChecagem(*grupo, true);
        return false;
    }
    // Added after the list was shown above, so these warnings are not displayed here;
    // AfterConfirmar shows the list again at its end.
    for (const AchadoChecagemECD &a : ChecagemExportacaoECD::AchadosContasCompensacao(c, e))
        inInconsistencias_QZM->Add_Atencao(a.texto);
    return true;
}

// Entry point of the confirm button. In audit mode it only validates and closes. Otherwise it runs
// the checks, generates the chosen demonstratives and goes on to AfterConfirmar, either at once or
// when the note report closes, so the export may not have happened yet when this returns.
void TfrExportacaoSpedZorv::spConfirmarClick()
{
    if (EstaNaAuditoria) {
        // Audit mode: the first checks, then the options are only kept.
        if (!ChecagensIniciais())
            return;
        // A hidden form has nobody to ask, so it closes straight away. The flag is set before
        // close() in both branches because Qt delivers the close event during that call. No and
        // Cancel both leave the form open.
        if (!isVisible()) {
            IsClosingAuditoria = true;
            close();
        } else if (MessageDlgQZM(QStringLiteral("Deseja confirmar as informações selecionadas?"), mtConfirmation,
                                 mbYesNoCancel) == mrYes) {
            IsClosingAuditoria = true;
            close();
        }
        return;
    }
    if (!ChecagensAntesDaExportacao())
        return;

    // Marks where the user's attachments end. With 2 of them and 3 generated, the list grows to 5
    // and AfterConfirmar cuts it back to 2. This works only if generated items are appended at the
    // end and the count is taken before they are made.
    FCountJ800Ant = clbListaArquivos->count();
    bool algumPlano = false;
    for (int i = 0; i < clbPlanoFormula->count(); ++i)
        algumPlano = algumPlano || clbPlanoFormula->item(i)->checkState() == Qt::Checked;
    if (algumPlano) {
        // Period type 0 is used when the first option of cbApuracao is selected or the annual
        // demonstrative box is marked; any other combination gives 1.
        const int tipoPeriodo = (cbApuracao->ItemIndex() == 0 || marcado(ckExportarAnualDemonstrativo)) ? 0 : 1;
        // No method is called on this object: constructing it does the work, and it is destroyed
        // at the end of the block. It receives the attachment list, so it has to finish before
        // AfterConfirmar reads that list.
        auto demonstrativo = std::make_unique<TfrExportacaoEcdSpedDemonstrativo>(
            this, edCODEMP->ValorInteger(), tipoPeriodo, edDataIni, edDataFim, marcado(ckExportaZeradas), clbPlanoFormula,
            clbListaArquivos, rgContabilizacao->ItemIndex(), inInconsistencias_QZM, ckSaldoAnteriorAnualDFC);
        QCoreApplication::processEvents();
    }

    // Covers index 0 as well as -1, a combo box with nothing selected; both mean no note, and the
    // export runs directly.
    if (!cbNotaExplicativa || cbNotaExplicativa->ItemIndex() < 1) {
        AfterConfirmar();
        return;
    }
    // A note chosen: the note report (another module's) is opened by class
    // name and runs the export when it closes.
    setEnabled(false);
    TListaObj semParametros;
    TfrSimples_QZM *nota = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelGeradorNotaExplicativa"), this,
                                                               semParametros,
                                                               [this](TfrSimples_QZM &) { AlertaCloseFormProcNotaExp(); });
    FFormNotaExp = nota;
    // Without a note form no close callback will ever arrive. Calling it here enables the form
    // again and still runs the export; otherwise the screen would stay disabled.
    if (!nota)
        AlertaCloseFormProcNotaExp();
}

void TfrExportacaoSpedZorv::AlertaCloseFormProcNotaExp()
{
    setEnabled(true);
    AfterConfirmar();
}

// Runs the export and everything that follows it: the writer gets its options, the base class does
// the work, generated attachments are removed, and only a successful export goes on to warnings,
// recording and the optional comparison.
void TfrExportacaoSpedZorv::AfterConfirmar()
{
    auto *writer = qobject_cast<TExportacaoSpedZorvDBMGR *>(FExportacao);
    if (!writer)
        return;
    OpcoesExportacaoECD op;
    // Read again instead of reusing the snapshot of the checks, because the demonstrative step may
    // have added attachments since then.
    CopiaOpcoes(op);
    writer->SetDataIni(op.dataIni);
    writer->SetDataFim(op.dataFim);
    writer->SetOpcoes(op);

    FLimparInconsistencia = false;
    // The class name is required: an unqualified call would enter this class's own handler again
    // and repeat the checks without end.
    TfrIntegracao_Empresa_Padrao_QZM::spConfirmarClick();
    QCoreApplication::processEvents();
    // The outcome is kept before the clean-up, which has to run after a failed export too, so the
    // early return comes only after it.
    const bool exportou = Exportou();

    // The generated attachments go, with their files; the user's stay.
    while (clbListaArquivos->count() > FCountJ800Ant) {
        // takeItem gives up ownership of the item, so the unique_ptr must delete it. Taking from
        // the end leaves the positions of the user's rows unchanged.
        std::unique_ptr<QListWidgetItem> it(clbListaArquivos->takeItem(clbListaArquivos->count() - 1));
        QFile::remove(caminhoDoAnexo(it->text()));
    }
    if (!exportou)
        return;

    if (op.apuracao == 0 && !op.temEncerramento)
        inInconsistencias_QZM->Add_Informativo(ChecagemExportacaoECD::MensagemSemEncerramentoAnual());
    const QStringList avisos = writer->Avisos();
    for (const QString &a : avisos)
        inInconsistencias_QZM->Add_Atencao(a);
    if (!avisos.isEmpty())
        inInconsistencias_QZM->Execute();

    // Comes after the writer's warnings are shown and before the optional steps. Unattended, a
    // failure to record leaves as an exception, and nothing below runs.
    GravaRegistroExportacao();

    Connection &c = conexaoExportacaoEcd();
    const EmpresaChecagemECD emp = ChecagemExportacaoECD::LeEmpresa(c, op.empresa);
    // Checked for exports starting in 2014 or later. It adds only an informative entry, as the
    // file is already written by now.
    if (op.dataIni.year() > 2013 &&
        !TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(c, emp.plano, op.dataIni.year(), emp.planoReferencial))
        inInconsistencias_QZM->Add_Informativo(
            QStringLiteral("Não foi realizada a validação da preparação do plano referencial. Antes de fazer a exportação é "
                           "importante fazer a validação do plano referencial através da tela de preparação."));

    if (spI155 && spI155->isChecked() && !FIsGLUVO &&
        DlgConfSimNao(QStringLiteral("Deseja realizar o comparativo de saldos do registro ^I155 entre o último Sped entregue e o "
                                     "Sped atual?")) == mrYes) {
        TListaObj params;
        // The order of the three values is part of the call: output path, end date, company. The
        // receiving form is named only by a string, so the compiler can't notice a mismatch.
        params.AddNew<TString_QZM>(edArquivo->Diretorio());
        params.AddNew<TString_QZM>(edDataFim->text());
        params.AddNew<TString_QZM>(edCODEMP->text());
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrComparativoSaldosI155"), this, params);
    }

    // An unattended run reports a single text: the first error or warning in list order, whichever
    // comes first. For an informative entry, a warning and then an error, the warning is reported.
    // Informative entries alone leave the message untouched.
    if (FIsGLUVO && (inInconsistencias_QZM->CountErros() > 0 || inInconsistencias_QZM->CountAtencao() > 0)) {
        for (const TItemInconsistencia &item : inInconsistencias_QZM->Itens()) {
            if (item.tipo == tiErro || item.tipo == tiAtencao) {
                FMensagemInconsistencia = removeMarkers(item.texto);
                break;
            }
        }
        if (FProcessoInfo)
            FProcessoInfo->FMensagemInconsistencia = FMensagemInconsistencia;
    }
    if (inInconsistencias_QZM->Count() > 0)
        inInconsistencias_QZM->Execute();
}

// Records the finished export. It must run after AfterConfirmar has found the writer, which is
// used here without a null test. The options come from the writer, so the record describes what
// was exported even if the form has changed since.
void TfrExportacaoSpedZorv::GravaRegistroExportacao()
{
    Connection &c = conexaoExportacaoEcd();
    auto *writer = qobject_cast<TExportacaoSpedZorvDBMGR *>(FExportacao);
    const OpcoesExportacaoECD &op = writer->Opcoes();
    RegistroExportacaoECD r;
    r.empresa = op.empresa;
    r.tela = kTelaExportacaoEcd;
    r.planoI157 = FPlanoI157 ? QString::number(FPlanoI157->GetValor()) : QStringLiteral("0");
    r.arquivoI157 = FArquivo157 ? FArquivo157->GetValor() : QString();
    r.detalhadoCC = op.exportarCentroCusto;
    r.descricao = TRegistroExportacaoECD::Descricao(cbEscrituracao->currentText(), op.dataIni, op.dataFim,
                                                     cbApuracao->currentText(), op.exportarCentroCusto);
    r.ecdDefinitiva = op.ecdDefinitiva;
    r.livro = op.numeroLivroDiario;
    r.dataIni = op.dataIni;
    r.dataFim = op.dataFim;
    try {
        // One sequence number is fetched before the transaction opens and is used for both the
        // saved screen values and the history row, which ties the two together.
        r.sequencia = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, r.empresa, r.tela);
        Transaction tx(c);
        // The configuration is switched to 2 for this save alone and must return to 0 on every way
        // out, since the same object stays in use by the form.
        ScreenUserConfig->setScreenConfig(2);
        ScreenUserConfig->setEmpresa(r.empresa);
        ScreenUserConfig->setSequencia(r.sequencia);
        const bool salvou = ScreenUserConfig->saveComponentsValue(false);
        ScreenUserConfig->setScreenConfig(0);
        // saveComponentsValue reports failure by its result. Turning that into an exception skips
        // both the history row and the commit and joins the common failure path below.
        if (!salvou)
            throw EZorvanta(ScreenUserConfig->LastError());
        TRegistroExportacaoECD::Grava(c, r);
        tx.commit();
    } catch (const std::exception &e) {
        // Repeated here because an exception may have skipped the reset above. The transaction
        // object has already gone out of scope without a commit when this handler runs.
        ScreenUserConfig->setScreenConfig(0);
        // All or nothing: the file of an export that could not be recorded
        // is not left as if it had been delivered.
        if (!writer->ArquivoGerado().isEmpty())
            QFile::remove(writer->ArquivoGerado());
        const QString texto = QStringLiteral("Não foi possível registrar a exportação: ") + QString::fromUtf8(e.what());
        if (FIsGLUVO)
            throw TErroException(texto);
        DlgErrOk(texto);
    }
}

} // namespace zorv
