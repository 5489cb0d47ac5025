/*
 * Runs one import into a mapping preparation, leaving the engine-specific parts to virtual
 * overrides. Execute opens the progress window, starts a new inconsistency list, has the subclass
 * create its destination and, unless the preparation already exists, reads the older line's table
 * or a file through a layout. Rows pass through the subclass to the ValidaCampo checks, which
 * share the row flag, the set of codes seen and the list. Storing comes last and is skipped when
 * the run was cancelled or failed. The window and the destination must exist before a reader
 * starts.
 */
#include "integration/IntegracaoDeParaComum.h"

#include "platform/migracao/TZORV_EMP_TCONF_TLAN_MIGRACAOMGR.h"

#include "integration/GeradorDeParaMgr.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/importacao/ArquivoImportacao.h"
#include "platform/importacao/ParserGeradorPlanilha.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/services/LancadorTelas.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QLineEdit>
#include <QVariant>

namespace zorv {

QString IntegracaoDeParaTextoEdit(const QObject *edit)
{
    if (!edit)
        return QString();
    if (const auto *le = qobject_cast<const QLineEdit *>(edit))
        return le->text().trimmed();
    // Other kinds of edit are read through their "text" property; an object without one yields an
    // invalid variant and so an empty text.
    return edit->property("text").toString().trimmed();
}

// Keeps "no number" apart from 0: " 12 " gives 12, while "12a" or an empty text gives nothing. The
// callers in the run turn nothing into 0, which selects no source.
std::optional<int> IntegracaoDeParaInteiroEdit(const QObject *edit)
{
    if (!edit)
        return std::nullopt;
    bool ok = false;
    const int v = IntegracaoDeParaTextoEdit(edit).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

TIntegracaoDeParaComum::TIntegracaoDeParaComum(QObject *owner) : TIntegracao_Padrao_MGR(owner), m_owner(owner) {}

TIntegracaoDeParaComum::~TIntegracaoDeParaComum() = default;

void TIntegracaoDeParaComum::Inicializa()
{
    FedPreparacao = nullptr;
    FedCaminho = nullptr;
    FedGerador = nullptr;
    FedArquivo = nullptr;
}

void TIntegracaoDeParaComum::SetOwner(QObject *owner) { m_owner = owner; }

Connection &TIntegracaoDeParaComum::Conexao() const
{
    Connection *c = m_conexao ? m_conexao : Connection::defaultConnection();
    if (!c)
        throw EDatabase(QStringLiteral("Nenhuma conexão com o banco de dados."));
    return *c;
}

// Without a progress window the answer is false, so the question only has meaning while the run's
// window exists.
bool TIntegracaoDeParaComum::Cancelado() const { return m_status && m_status->getCancel(); }

QString TIntegracaoDeParaComum::PrefixoArquivo(int linha) const
{
    return QStringLiteral("Linha %1 do arquivo, campo ").arg(linha);
}

QString TIntegracaoDeParaComum::Prefixo(int linha, TTipoIntegracaoDePara tipo) const
{
    // For the older line, linha carries the account code: account 110 of target plan 3 gives
    // "Conta 110 do plano 3, campo ". m_plano must be set before the reading starts.
    if (tipo == tiPrismo)
        return QStringLiteral("Conta %1 do plano %2, campo ").arg(linha).arg(m_plano);
    return PrefixoArquivo(linha);
}

// Without a list, "12" gives 12 while "0" and "abc" give -1. With the list 0 and 1, "0" gives 0
// and "2" gives -1. An accepted list must not contain -1, because a text that is no integer is
// turned into -1 before the lookup. An invalid optional field returns -1 silently and keeps the
// row.
int TIntegracaoDeParaComum::ValidaCampo(const QString &texto, const QString &campo, bool obrigatorio,
                                        const QList<int> *aceitos, int linha, TTipoIntegracaoDePara tipo)
{
    const QString t = texto.trimmed();
    bool inteiro = false;
    int valor = t.toInt(&inteiro);
    if (!inteiro)
        valor = -1;
    // A code is positive: the table keys the rows by it and -1 means "none".
    const bool valido = aceitos ? aceitos->contains(valor) : (inteiro && valor > 0);
    const QString aspas = QLatin1Char('"') + campo + QLatin1Char('"');
    if (valido) {
        // The caption itself switches on the duplicate check, so it must match this text exactly.
        // The code is recorded before the row's other fields are checked, so it counts as used
        // even when that row is then dropped.
        if (campo == u"Código") {
            if (FCodigosExistentes.contains(valor)) {
                m_linhaOk = false;
                if (m_lista)
                    m_lista->Add_Atencao(PrefixoArquivo(linha) + aspas
                                         + QStringLiteral(": Código já informado, verifique o arquivo."));
                return -1;
            }
            FCodigosExistentes.insert(valor);
        }
        return valor;
    }
    if (obrigatorio) {
        m_linhaOk = false;
        if (m_lista) {
            QString sufixo;
            if (aceitos) {
                if (tipo == tiGerador) {
                    QStringList v;
                    for (int a : *aceitos)
                        v << QString::number(a);
                    sufixo = QStringLiteral(": Valor inválido! Valores esperados: [%1].").arg(v.join(QStringLiteral(", ")));
                } else {
                    sufixo = QStringLiteral(": Valor inválido!");
                }
            } else {
                sufixo = tipo == tiGerador ? QStringLiteral(": Conteúdo inválido, verifique o arquivo.")
                                           : QStringLiteral(": Conteúdo inválido, verifique cadastro da conta.");
            }
            m_lista->Add_Atencao(Prefixo(linha, tipo) + aspas + sufixo);
        }
    }
    return -1;
}

QString TIntegracaoDeParaComum::ValidaCampo(const QString &texto, const QString &campo, bool obrigatorio,
                                            int maximo, int linha, TTipoIntegracaoDePara tipo)
{
    QString t = texto.trimmed();
    const QString aspas = QLatin1Char('"') + campo + QLatin1Char('"');
    if (t.isEmpty()) {
        if (obrigatorio) {
            m_linhaOk = false;
            if (m_lista)
                m_lista->Add_Atencao(Prefixo(linha, tipo) + aspas
                                     + (tipo == tiGerador
                                            ? QStringLiteral(": Conteúdo inválido, verifique o arquivo.")
                                            : QStringLiteral(": Conteúdo não informado, verifique cadastro da conta.")));
        }
        return QString();
    }
    // Truncation keeps the row: only a notice is added and the flag stays up. With a maximum of
    // 100, a text of 130 is cut to its first 100 characters; a maximum of 0 or less turns the
    // limit off.
    if (maximo > 0 && t.size() > maximo) {
        if (m_lista)
            m_lista->Add_Informativo(PrefixoArquivo(linha) + aspas
                                     + QStringLiteral(": Tamanho inválido, o mesmo será encurtado."));
        t.truncate(maximo);
    }
    return t;
}

void TIntegracaoDeParaComum::Execute()
{
    FImportou = true;
    SetCriaBarra(TfrStatusProcesso::kBarraCancelar);
    m_status->setCaption(QStringLiteral("Preparando importação, aguarde..."));
    m_status->setPrimaryStatusProgress(0);

    // The previous run's list is deleted here, so a pointer obtained from Inconsistencias() is
    // valid only until the next Execute.
    delete m_lista;
    m_lista = new TInconsistencias_QZM(this);
    SetInconsistencias(m_lista);

    m_plano = IntegracaoDeParaInteiroEdit(EditPlano()).value_or(0);
    const int preparacao = IntegracaoDeParaInteiroEdit(FedPreparacao).value_or(0);
    try {
        CriaDestino(m_plano, preparacao);
        // A pair that already has a preparation is not read again; the run then goes straight to
        // closing the window and opening the linking screen.
        if (!ExistePreparacaoDestino(IntegracaoDeParaTextoEdit(EditPlano()), IntegracaoDeParaTextoEdit(FedPreparacao))) {
            FCodigosExistentes.clear();
            const auto gerador = IntegracaoDeParaInteiroEdit(FedGerador);
            const auto prismo = IntegracaoDeParaInteiroEdit(EditPlanoPrismo());
            // The source needs both a number above 0 and the matching FTipo. With layout 7 filled
            // in but FTipo set to tiPrismo, the file is not read.
            if (FedGerador && gerador.value_or(0) > 0 && FTipo == tiGerador)
                ImportacaoByGerador();
            else if (EditPlanoPrismo() && prismo.value_or(0) > 0 && FTipo == tiPrismo)
                ImportacaoByPrismo();
            FCodigosExistentes.clear();
            // Cancellation has to be tested before the window is released below, since Cancelado()
            // asks the window. The appended rows are then left uncommitted and the manager is
            // deleted by LiberaDestino.
            if (Cancelado()) {
                m_lista->Add_Atencao(QStringLiteral("Preparação cancelada: nenhum registro foi gravado."));
            } else {
                // All the rows or none: a later run would not read the
                // source again, so a half-stored preparation would stay so.
                GravaDestino();
            }
        }
    } catch (const EZorvanta &e) {
        FCodigosExistentes.clear();
        m_lista->Add_Erro(e.message());
    }
    m_status->Finalize();
    m_status.reset();
    LiberaDestino();
    // Truncation notices are informative entries, so a run with nothing else to report does not
    // open the list.
    if (m_lista->CountErros() > 0 || m_lista->CountAtencao() > 0)
        m_lista->Execute();
    if (FImportou)
        ChamaPreparacaoTreeeView();
}

void TIntegracaoDeParaComum::SetCriaBarra(int tipo)
{
    m_status = TfrStatusProcesso::createStatusProcess(this, tipo);
}

void TIntegracaoDeParaComum::ChamaPreparacaoTreeeView()
{
    // Counted before the switch is tested, so the call is recorded even when opening the screen is
    // turned off.
    ++m_vinculosChamados;
    if (!m_abreVinculo)
        return;
    TListaObj params;
    params.AddRef(EditPlano());
    params.AddRef(FedPreparacao);
    params.AddInteger(int(FTipo));
    // Through the launcher in use (the desktop's opens it as any screen).
    AbreTelaPorNome(NomeTelaVinculo(), this, params);
}

void TIntegracaoDeParaComum::ImportacaoByPrismo()
{
    const int numero = IntegracaoDeParaInteiroEdit(EditPlanoPrismo()).value_or(0);
    // The number is padded with zeros to four digits: with the prefix "TPCC", plan 12 gives
    // "TPCC0012" and plan 12345 keeps its five digits.
    const QString tabela = PrefixoTabelaPrismo() + QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
    std::unique_ptr<TTabelaLinhaAntiga> t = TZORV_EMP_TCONF_TLAN_MIGRACAOMGR::GetTableParadox(
        this, IntegracaoDeParaTextoEdit(FedCaminho) + QStringLiteral("/") + tabela + QStringLiteral(".DB"));
    // An empty table is answered with a message, not an exception, so Execute carries on with no
    // rows appended.
    if (t->RecordCount() == 0) {
        MessageDlgQZM(MensagemTabelaVazia(), mtConfirmation, mbOK);
        return;
    }
    m_status->setPrimaryMaxProgress(t->RecordCount());
    m_status->setPrimaryStatusProgress(0);
    LeTabelaPrismo(*t);
}

void TIntegracaoDeParaComum::ImportacaoByGerador()
{
    const int codigo = IntegracaoDeParaInteiroEdit(FedGerador).value_or(0);
    std::unique_ptr<TGeradorDeParaMgr> FDAOGeradorPlanilha = CriaDAOGerador();
    FDAOGeradorPlanilha->SetConnection(&Conexao());
    if (!FDAOGeradorPlanilha->getPlanilha_Gerador(QString::number(codigo)))
        throw EImportacao(QStringLiteral("O gerador %1 não foi encontrado.").arg(codigo));
    TParserGeradorPlanilha FParserGerador;
    FParserGerador.setDAOGerador(*FDAOGeradorPlanilha);
    const int linhaInicial = FDAOGeradorPlanilha->LinhaInicial();
    const int descartarLinhas = FDAOGeradorPlanilha->DescartarLinhas();

    TArquivoImportacao FArquivoImportacao;
    FArquivoImportacao.LoadArquivo(IntegracaoDeParaTextoEdit(FedArquivo), TModoArquivo::Planilha);
    // Taken before the range is set, as the total for the progress percentage.
    const qint64 n = FArquivoImportacao.Count();
    // Lines before the first data line (counted from 1) and the trailing
    // lines to discard; line numbers in messages count every line.
    FArquivoImportacao.SetFaixa(linhaInicial > 0 ? linhaInicial : 1, qMax(0, descartarLinhas));
    m_status->setPrimaryMaxProgress(100);
    const QStringList campos = CamposGerador();
    while (!Cancelado() && FArquivoImportacao.Next()) {
        const qint64 i = FArquivoImportacao.NumeroLinha() - 1;
        m_status->setPrimaryStatusLabel(QStringLiteral("Importando contas. Linha(%1)").arg(i + 1));
        // i counts from 0 over the whole file: with i = 50 and n = 200 the bar shows 25. The test
        // on n avoids a division by zero.
        m_status->setPrimaryStatusProgress(n > 0 ? int(i * 100 / n) : 0);
        const QHash<QString, QString> valores =
            FParserGerador.getValoresPorCampos(campos, FArquivoImportacao.Linha().split(QLatin1Char(';')));
        QStringList textos;
        // A caption without a value adds an empty text instead of being skipped, which keeps the
        // positions the subclass relies on. The checks then decide whether the empty field rejects
        // the row.
        for (const QString &c : campos)
            textos << valores.value(c);
        MontaDadosTextos(textos, int(i + 1), tiGerador);
    }
}

} // namespace zorv
