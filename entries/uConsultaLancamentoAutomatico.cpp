#include "entries/uConsultaLancamentoAutomatico.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

namespace {

const QString kConsultaLancAutoMoeda = QStringLiteral("#,##0.00");

} // namespace

TfrConsultaLancamentoAutomatico::TfrConsultaLancamentoAutomatico(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Consulta de lançamentos automáticos"));
    resize(1000, 460);
}

TfrConsultaLancamentoAutomatico::~TfrConsultaLancamentoAutomatico() = default;

TDAOFactory *TfrConsultaLancamentoAutomatico::SetDAOFactory()
{
    auto *mgr = TZORV_EMP_TLAN_AUTOMGR::CreateMgr(this, false);
    // The key edit's master is the company edit.
    FEmpresa = 0;
    if (auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(parent()))
        if (TEdit_Codigo_Search_QZM *empresa = edit->EditMaster())
            FEmpresa = empresa->ValorInteger();
    // Selected here, before the base would open the whole table: the list
    // never holds another company's rows, not even for a moment.
    mgr->SelectConsulta(FEmpresa);
    SetCampoRetorno(QStringLiteral("BDCHAVE"));
    return mgr;
}

void TfrConsultaLancamentoAutomatico::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
        bool moeda;
    } colunas[] = {
        {"BDCODEMP", "Empresa", 60, false},
        {"BDCHAVE", "Chave", 60, false},
        {"BDTIPO", "Tipo", 90, false},
        {"BDOPERACAO", "Operação", 90, false},
        {"BDDESCRICAO", "Descrição", 220, false},
        {"BDDATAPROV", "Data provisão", 90, false},
        {"BDDEBITOPROV", "Débito provisão", 90, false},
        {"BDCODTERDPROV", "Participante Débito Provisão", 90, false},
        {"BDCREDITOPROV", "Crédito Provisão", 90, false},
        {"BDCODTERCPROV", "Participante Crédito Provisão", 90, false},
        {"BDCODTPHIPROV", "Histórico provisão", 80, false},
        {"BDCOMPLPROV", "Complemento provisão", 200, false},
        {"BDVALORPROV", "Valor provisão", 100, true},
        {"BDCONTABILIZACAOPROV", "Contabilização provisão", 80, false},
        {"BDGLUVOPROV", "Gluvo Provisão", 70, false},
        {"BDDEBITOPAR", "Débito Parcela", 90, false},
        {"BDCODTERDPAR", "Participante Débito Parcela", 90, false},
        {"BDCREDITOPAR", "Crédito Parcela", 90, false},
        {"BDCODTERCPAR", "Participante Crédito Parcela", 90, false},
        {"BDCODTPHIPAR", "Histórico Parcela", 80, false},
        {"BDCOMPLPAR", "Complemento Parcela", 200, false},
        {"BDCONTABILIZACAOPAR", "Contabilização Parcela", 80, false},
        {"BDDATAPAR", "Data Parcela", 90, false},
        {"BDQTDPAR", "Quantidade de Parcelas", 80, false},
        {"BDVALORPAR", "Valor da Parcela", 100, true},
        {"BDGLUVOPAR", "Gluvo Parcela", 70, false},
    };
    for (const auto &c : colunas) {
        grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        if (c.moeda)
            grGrid->SetColunaFormato(grGrid->ColunaCount() - 1, kConsultaLancAutoMoeda);
    }
}

void TfrConsultaLancamentoAutomatico::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                       TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (!campo.Valido() || campo.IsNull())
        return;
    const QString nome = coluna.FieldName.toUpper();
    if (nome == QLatin1String("BDTIPO"))
        texto = campo.AsInteger() == tlaParcelamento ? QStringLiteral("Parcelamento") : QStringLiteral("Apropriação");
    else if (nome == QLatin1String("BDOPERACAO"))
        texto = campo.AsInteger() == olaRecebimento ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
}

void uConsultaLancamentoAutomatico_Initialization()
{
    RegisterClass<TfrConsultaLancamentoAutomatico>(QStringLiteral("TfrConsultaLancamentoAutomatico"));
}

void uConsultaLancamentoAutomatico_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaLancamentoAutomatico")); }

} // namespace zorv
